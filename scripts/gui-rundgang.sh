#!/usr/bin/env bash
# The window as a user meets it, under a real X server (Xvfb): starts
# korvelin with an example, opens every dialog from the input dialog (further
# pulse wells, faults, measured values), picks a line of the schedule, starts
# the run with OK, switches between the text and the graph, turns Caps Lock
# and Num Lock on and off and watches the status bar's indicators, and ends
# the program through its menu. Clicks go to the buttons' places in the
# dialog templates, scaled to the window's size. Screenshots go to
# BUILD_DIR/gui-rundgang/. Fails when the program dies, a window does not
# appear or go, or a view or indicator does not change on the screen.
#
#   scripts/gui-rundgang.sh BUILD_DIR
#
# Skips (exit 0, with the reason) where Xvfb or the tools are missing.
set -euo pipefail
# The window titles it waits for hold umlauts: without a UTF-8 locale (as
# under env -i) Qt hands them to X in another encoding and no title matches.
# C.UTF-8 is built into the C library, no locale package needed.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE

BUILD="$(cd "${1:?usage: gui-rundgang.sh BUILD_DIR}" && pwd)"
KORVELIN="$BUILD/korvelin"
BEISPIEL="$BUILD/examples/eine_stoerung.kor"
FOTOS="$BUILD/gui-rundgang"
# Generous for a loaded machine; only a failure waits that long.
FRIST=60

ueberspringen() {
  echo "gui-rundgang: skipped: $*"
  exit 0
}
[ -x "$KORVELIN" ] || { echo "gui-rundgang: FAILED: $KORVELIN is not built" >&2; exit 1; }
[ -f "$BEISPIEL" ] || { echo "gui-rundgang: FAILED: $BEISPIEL is not built" >&2; exit 1; }
for p in Xvfb xdotool xset import convert compare; do
  command -v "$p" >/dev/null || ueberspringen "$p is not installed (xvfb, xdotool, x11-xserver-utils, imagemagick)"
done

rm -rf "$FOTOS"
mkdir -p "$FOTOS"
ARBEIT="$(mktemp -d /tmp/korvelin-gui.XXXXXX)"
XVFB_PID=""
PID=""
aufraeumen() {
  [ -z "$PID" ] || kill "$PID" 2>/dev/null || true
  [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$ARBEIT"
}
trap aufraeumen EXIT

fehler() {
  echo "gui-rundgang: FAILED: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    import -window root "$FOTOS/fehler.png" 2>/dev/null || true
    echo "gui-rundgang: the screen at that moment: $FOTOS/fehler.png" >&2
  fi
  if [ -s "$ARBEIT/korvelin.log" ]; then
    echo "--- the program's stderr:" >&2
    cat "$ARBEIT/korvelin.log" >&2
  fi
  exit 1
}

# --- the X server --------------------------------------------------------------
# -displayfd picks a free display and tells its number; -noreset keeps the
# keyboard state when a tool disconnects.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$ARBEIT/anzeige" \
  >"$ARBEIT/xvfb.log" 2>&1 &
XVFB_PID=$!
frist=$((SECONDS + FRIST))
until [ -s "$ARBEIT/anzeige" ]; do
  kill -0 "$XVFB_PID" 2>/dev/null || ueberspringen "Xvfb does not start here: $(cat "$ARBEIT/xvfb.log")"
  [ $SECONDS -lt $frist ] || ueberspringen "Xvfb gives no display within $FRIST s"
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$ARBEIT/anzeige")"
until xset q >/dev/null 2>&1; do
  [ $SECONDS -lt $frist ] || ueberspringen "the display $DISPLAY does not answer"
  sleep 0.1
done

# --- helpers -----------------------------------------------------------------
lebt() { kill -0 "$PID" 2>/dev/null; }
gestorben() {
  local rc=0
  wait "$PID" || rc=$?
  PID=""
  fehler "korvelin ended (exit status $rc) while waiting for $1"
}

# Sets the variable named first to the id of the visible window whose name
# matches the pattern.
warte_fenster() {
  local _var="$1" _muster="$2" _id _frist=$((SECONDS + FRIST))
  while :; do
    lebt || gestorben "the window \"$_muster\""
    _id="$(xdotool search --onlyvisible --name "$_muster" 2>/dev/null | head -n 1 || true)"
    if [ -n "$_id" ]; then
      printf -v "$_var" '%s' "$_id"
      return
    fi
    [ $SECONDS -lt $_frist ] || fehler "no window \"$_muster\" within $FRIST s"
    sleep 0.1
  done
}
warte_weg() {
  local id="$1" was="$2" frist=$((SECONDS + FRIST))
  while xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$id"; do
    lebt || gestorben "\"$was\" to close"
    [ $SECONDS -lt $frist ] || fehler "\"$was\" still open after $FRIST s"
    sleep 0.1
  done
}

# Clicks the middle of a control given in dialog units (x y width height)
# of a dialog of the given size in dialog units.
klicke() {
  local id="$1" x="$2" y="$3" b="$4" h="$5" db="$6" dh="$7" WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=')"
  xdotool mousemove --window "$id" $(((2 * x + b) * WIDTH / (2 * db))) $(((2 * y + h) * HEIGHT / (2 * dh))) \
    click 1
}
taste() {
  local id="$1"
  shift
  timeout 20 xdotool windowfocus --sync "$id" || fehler "the window $id does not take the keyboard"
  xdotool key "$@"
}
foto() { import -window "$1" "$2" 2>/dev/null || fehler "no screenshot of the window $1"; }
# Number of pixels in which two pictures differ.
unterschied() { compare -metric AE "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//' || true; }
gleich() { [ "$(unterschied "$1" "$2")" = 0 ]; }
# The part of a picture: WIDTHxHEIGHT+X+Y.
ausschnitt() { convert "$1" -crop "$2" +repage "$3"; }
# The box around the pixels in which two pictures differ: "W H X Y".
unterschied_box() {
  convert "$1" "$2" -compose difference -composite -threshold 0 -format '%@\n' info: |
    sed 's/[x+]/ /g'
}
# Screenshots until two in a row agree: the window has finished painting.
foto_ruhig() {
  local id="$1" ziel="$2" frist=$((SECONDS + FRIST))
  foto "$id" "$ARBEIT/ruhig-a.png"
  while :; do
    foto "$id" "$ARBEIT/ruhig-b.png"
    gleich "$ARBEIT/ruhig-a.png" "$ARBEIT/ruhig-b.png" && break
    mv "$ARBEIT/ruhig-b.png" "$ARBEIT/ruhig-a.png"
    [ $SECONDS -lt $frist ] || fehler "the window $id keeps changing"
  done
  mv "$ARBEIT/ruhig-b.png" "$ziel"
}
# Screenshots (or the part given) until the test on the previous one holds.
warte_bild() {
  local id="$1" teil="$2" ziel="$3" was="$4" frist=$((SECONDS + FRIST))
  shift 4
  while :; do
    lebt || gestorben "$was"
    foto_ruhig "$id" "$ARBEIT/warte.png"
    if [ -n "$teil" ]; then ausschnitt "$ARBEIT/warte.png" "$teil" "$ziel"; else cp "$ARBEIT/warte.png" "$ziel"; fi
    "$@" "$ziel" && return
    [ $SECONDS -lt $frist ] || fehler "$was: not on the screen within $FRIST s"
  done
}
anders_als() { ! gleich "$1" "$2"; }
gleich_wie() { gleich "$1" "$2"; }

# --- the walk ------------------------------------------------------------------
export HOME="$ARBEIT/heim" XDG_CONFIG_HOME="$ARBEIT/heim/.config" XDG_RUNTIME_DIR="$ARBEIT/laufzeit"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=xcb "$KORVELIN" "$BEISPIEL" >"$ARBEIT/korvelin.out" 2>"$ARBEIT/korvelin.log" &
PID=$!

# The input dialog (302 x 277 units) comes first, with the file's values.
warte_fenster EIN '^Dateneingabe zum Programm Korvelin'
foto_ruhig "$EIN" "$FOTOS/01-eingabe.png"

# "Weitere Pulsbohrungen", "Abstand zur Störung", "Druckmeßwerte einlesen":
# each opens its dialog; Escape closes it again.
oeffne_dialog() {
  local x="$1" y="$2" b="$3" h="$4" muster="$5" bild="$6" id
  klicke "$EIN" "$x" "$y" "$b" "$h" 302 277
  warte_fenster id "$muster"
  foto_ruhig "$id" "$FOTOS/$bild"
  taste "$id" Escape
  warte_weg "$id" "$muster"
}
oeffne_dialog 0 225 85 14 '^Eingabedialog für weitere Pulsbohrungen' 02-weitere-pulsbohrungen.png
oeffne_dialog 160 130 70 14 '^Abstände zu den Störungen' 03-stoerungen.png
oeffne_dialog 0 245 85 14 '^Dialogfeld zum Einlesen von Druckmeßwerten' 04-messwerte.png

# The schedule editor: the first line of the list goes into the line field.
eval "$(xdotool getwindowgeometry --shell "$EIN" | grep -E '^(WIDTH|HEIGHT)=')"
ZEILENFELD="$((105 * WIDTH / 302))x$((14 * HEIGHT / 277))+$((165 * WIDTH / 302))+$((190 * HEIGHT / 277))"
foto_ruhig "$EIN" "$ARBEIT/vor-zeile.png"
ausschnitt "$ARBEIT/vor-zeile.png" "$ZEILENFELD" "$ARBEIT/zeilenfeld-vorher.png"
klicke "$EIN" 165 205 105 8 302 277
warte_bild "$EIN" "$ZEILENFELD" "$ARBEIT/zeilenfeld.png" "the marked schedule line in the line field" \
  anders_als "$ARBEIT/zeilenfeld-vorher.png"
foto_ruhig "$EIN" "$FOTOS/05-raten-zeit-schema.png"

# OK runs the test; the main window shows the report.
klicke "$EIN" 235 5 50 14 302 277
warte_weg "$EIN" "the input dialog"
warte_fenster HAUPT '^eine_stoerung\.kor'
# The pointer out of the way: no tool tip, no prompt in the status bar.
xdotool mousemove 1279 1023
foto_ruhig "$HAUPT" "$FOTOS/06-text.png"

# F3 shows the graph, F4 the text again, as it was.
taste "$HAUPT" F3
warte_bild "$HAUPT" "" "$FOTOS/07-grafik.png" "the graph after F3" anders_als "$FOTOS/06-text.png"
taste "$HAUPT" F4
warte_bild "$HAUPT" "" "$ARBEIT/text-wieder.png" "the text view after F4" gleich_wie "$FOTOS/06-text.png"

# The lock indicators at the right of the status bar: "UF" lights with Caps
# Lock, "NUM" to its right with Num Lock; both go blank again.
eval "$(xdotool getwindowgeometry --shell "$HAUPT" | grep -E '^(WIDTH|HEIGHT)=')"
STATUS="$((WIDTH / 2))x40+$((WIDTH - WIDTH / 2))+$((HEIGHT - 40))"
ausschnitt "$FOTOS/06-text.png" "$STATUS" "$ARBEIT/status-aus.png"
taste "$HAUPT" Caps_Lock
xset q | grep -q 'Caps Lock: *on' || fehler "the X server did not take Caps Lock"
warte_bild "$HAUPT" "$STATUS" "$ARBEIT/status-uf.png" "\"UF\" after Caps Lock" anders_als "$ARBEIT/status-aus.png"
read -r _ _ UF_X _ < <(unterschied_box "$ARBEIT/status-aus.png" "$ARBEIT/status-uf.png")
taste "$HAUPT" Num_Lock
warte_bild "$HAUPT" "$STATUS" "$ARBEIT/status-uf-num.png" "\"NUM\" after Num Lock" \
  anders_als "$ARBEIT/status-uf.png"
read -r _ _ NUM_X _ < <(unterschied_box "$ARBEIT/status-uf.png" "$ARBEIT/status-uf-num.png")
[ "$NUM_X" -gt "$UF_X" ] || fehler "Num Lock lit a pane left of Caps Lock's (x $NUM_X, not right of $UF_X)"
foto_ruhig "$HAUPT" "$FOTOS/08-feststelltasten.png"
cp "$ARBEIT/status-uf-num.png" "$FOTOS/09-statusleiste-uf-num.png"
taste "$HAUPT" Caps_Lock Num_Lock
warte_bild "$HAUPT" "$STATUS" "$ARBEIT/status-wieder.png" "blank indicators after both locks are off" \
  gleich_wie "$ARBEIT/status-aus.png"

# "Datei", "Beenden": the document is unchanged, so the program just ends.
anzahl_fenster() { xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l; }
vorher="$(anzahl_fenster)"
taste "$HAUPT" alt+d
frist=$((SECONDS + FRIST))
until [ "$(anzahl_fenster)" -gt "$vorher" ]; do
  lebt || gestorben "the menu \"Datei\""
  [ $SECONDS -lt $frist ] || fehler "the menu \"Datei\" does not open"
  sleep 0.1
done
import -window root "$FOTOS/10-menue-datei.png" 2>/dev/null || true
xdotool key b
frist=$((SECONDS + FRIST))
while lebt; do
  [ $SECONDS -lt $frist ] || fehler "the program does not end after \"Beenden\""
  sleep 0.1
done
rc=0
wait "$PID" || rc=$?
PID=""
[ "$rc" -eq 0 ] || fehler "the program ended with exit status $rc"
if grep -v -e '^QStandardPaths' "$ARBEIT/korvelin.log" | grep -q .; then
  echo "gui-rundgang: the program wrote to stderr:"
  cat "$ARBEIT/korvelin.log"
fi
echo "gui-rundgang: passed ($(ls "$FOTOS" | wc -l) screenshots in $FOTOS)"
