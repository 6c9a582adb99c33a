#!/usr/bin/env bash
# Printing from the command line against a real print system: starts a
# private CUPS scheduler (its own folder and socket, the machine's own CUPS
# stays untouched), sets up a PDF printer (cups-pdf), prints an example with
# faults through `korvelin --print-to` and checks that the program ends
# without a window, with the run's notice on stderr and exit status 0, and
# that the PDF comes out with the report's pages. A refused input must end
# with its message and exit status 1, and no job.
#
#   scripts/druck-test.sh BUILD_DIR
#
# Skips (exit 0, with the reason) where the scheduler cannot be started.
set -euo pipefail

BUILD="$(cd "${1:?usage: druck-test.sh BUILD_DIR}" && pwd)"
KORVELIN="$BUILD/korvelin"
BEISPIEL="$BUILD/examples/keil.kor"
# The report of that example fills two pages.
SEITEN_ERWARTET=2
DRUCKER=KorvelinPDF

ueberspringen() {
  echo "druck-test: skipped: $*"
  exit 0
}
fehler() {
  echo "druck-test: FAILED: $*" >&2
  exit 1
}

[ -x "$KORVELIN" ] || fehler "$KORVELIN is not built"
[ -f "$BEISPIEL" ] || fehler "$BEISPIEL is not built"
for p in cupsd lpadmin lpstat pdfinfo; do
  command -v "$p" >/dev/null || ueberspringen "$p is not installed (cups, cups-client, poppler-utils)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || ueberspringen "the cups-pdf backend is missing (printer-driver-cups-pdf)"
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$PPD" ] || ueberspringen "$PPD is missing (printer-driver-cups-pdf)"
# cups-pdf runs as root under the scheduler and writes to the job owner's
# folder named in its configuration.
[ "$(id -u)" -eq 0 ] || ueberspringen "the scheduler and its PDF backend need root"
KONF=/etc/cups/cups-pdf.conf
[ -r "$KONF" ] || ueberspringen "$KONF is missing"
AUSGABE="$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' "$KONF" | tail -n 1)"
AUSGABE="${AUSGABE:-\${HOME\}/PDF}"
HEIMAT="$(getent passwd "$(id -un)" | cut -d: -f6)"
AUSGABE="${AUSGABE//\$\{HOME\}/$HEIMAT}"
AUSGABE="${AUSGABE//\$\{USER\}/$(id -un)}"

ARBEIT="$(mktemp -d /tmp/korvelin-druck.XXXXXX)"
CUPSD_PID=""
aufraeumen() {
  if [ -n "$CUPSD_PID" ]; then
    kill "$CUPSD_PID" 2>/dev/null || true
    wait "$CUPSD_PID" 2>/dev/null || true
  fi
  rm -rf "$ARBEIT"
}
trap aufraeumen EXIT

mkdir -p "$ARBEIT"/{root,spool,cache,state,log,tmp}
chmod 755 "$ARBEIT" "$ARBEIT"/*
# The filters run as lp and keep their files here.
chmod 1777 "$ARBEIT/tmp"
SOCKET="$ARBEIT/cups.sock"
cat >"$ARBEIT/root/cupsd.conf" <<EOF
Listen $SOCKET
LogLevel warn
# The document as the program handed it over stays for the check below.
PreserveJobFiles Yes
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$ARBEIT/root/cups-files.conf" <<EOF
ServerRoot $ARBEIT/root
RequestRoot $ARBEIT/spool
CacheDir $ARBEIT/cache
StateDir $ARBEIT/state
TempDir $ARBEIT/tmp
AccessLog $ARBEIT/log/access_log
ErrorLog $ARBEIT/log/error_log
PageLog $ARBEIT/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root lpadmin
EOF
cupsd -f -c "$ARBEIT/root/cupsd.conf" -s "$ARBEIT/root/cups-files.conf" \
  >"$ARBEIT/log/cupsd.out" 2>&1 &
CUPSD_PID=$!
export CUPS_SERVER="$SOCKET"

# Waits up to $1 seconds for the command after it to succeed.
warten_auf() {
  local frist=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $frist ] || return 1
    sleep 0.2
  done
}
laeuft_noch() { kill -0 "$CUPSD_PID" 2>/dev/null; }

# lpstat -r succeeds either way; its text tells.
bereit() { LC_ALL=C lpstat -r 2>/dev/null | grep -q '^scheduler is running'; }
if ! warten_auf 30 bereit || ! laeuft_noch; then
  cat "$ARBEIT/log/cupsd.out" "$ARBEIT/log/error_log" 2>/dev/null || true
  ueberspringen "the CUPS scheduler does not start here"
fi
# A failing job is dropped rather than stopping the printer, so that the
# wait below ends with it.
lpadmin -p "$DRUCKER" -v cups-pdf:/ -P "$PPD" -o printer-error-policy=abort-job -E \
  2>"$ARBEIT/lpadmin.err" ||
  fehler "lpadmin: $(cat "$ARBEIT/lpadmin.err")"
lpstat -p "$DRUCKER" >/dev/null || fehler "the printer $DRUCKER was not set up"

mkdir -p "$AUSGABE"
# The backend names the file after the job's title and number, which a
# scheduler of an earlier run gave out too: a new file is one written later.
MARKE="$ARBEIT/marke"
touch "$MARKE"

# The program must not show anything: no display is given to it.
export XDG_CONFIG_HOME="$ARBEIT/konfig" XDG_RUNTIME_DIR="$ARBEIT/laufzeit"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
starten() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 120 "$KORVELIN" "$@"; }

# --- a refused input: message on stderr, exit status 1, no job ---------------
ABGELEHNT="$ARBEIT/abgelehnt.json"
"$BUILD/cli/korvelin-cli" export "$BEISPIEL" |
  sed 's/"Zeitschritt": *[0-9.eE+-]*/"Zeitschritt": 0/' >"$ABGELEHNT"
"$BUILD/cli/korvelin-cli" import "$ABGELEHNT" "$ARBEIT/abgelehnt.kor"
set +e
starten --print-to "$DRUCKER" "$ARBEIT/abgelehnt.kor" >"$ARBEIT/abgelehnt.out" 2>"$ARBEIT/abgelehnt.err"
rc=$?
set -e
[ "$rc" -eq 1 ] || fehler "a refused input ended with exit status $rc, not 1: $(cat "$ARBEIT/abgelehnt.err")"
# The same message korvelin-cli run gives for the file.
set +e
"$BUILD/cli/korvelin-cli" run "$ARBEIT/abgelehnt.kor" >/dev/null 2>"$ARBEIT/abgelehnt-cli.err"
set -e
grep -q '^Korvelin: ' "$ARBEIT/abgelehnt-cli.err" || fehler "korvelin-cli gave no message for the refused input"
grep -F -x -f <(grep '^Korvelin: ' "$ARBEIT/abgelehnt-cli.err") "$ARBEIT/abgelehnt.err" >/dev/null ||
  fehler "the refusal's message differs from korvelin-cli's: $(cat "$ARBEIT/abgelehnt.err")"
[ -z "$(lpstat -W all -o "$DRUCKER" 2>/dev/null)" ] || fehler "a refused input made a print job"

# --- a print: notices on stderr, exit status 0, the pages in the PDF ---------
neue_pdf() { find "$AUSGABE" -maxdepth 1 -name '*.pdf' -newer "$MARKE" -printf '%f\n' 2>/dev/null | head -n 1; }
# The backend has written the file when the job is no longer pending.
kein_auftrag() { [ -z "$(lpstat -o "$DRUCKER" 2>/dev/null)" ]; }
# Prints the example with the given switches; the job's PDF goes to $1.
drucken() {
  local ziel="$1" rc=0 jobs
  shift
  touch "$MARKE"
  starten "$@" "$BEISPIEL" >"$ARBEIT/druck.out" 2>"$ARBEIT/druck.err" || rc=$?
  [ "$rc" -eq 0 ] || fehler "$* ended with exit status $rc: $(cat "$ARBEIT/druck.err")"
  grep -q '^Korvelin: Der Winkel zwischen der 1.+ 2.Störung beträgt 90.00 Grad$' "$ARBEIT/druck.err" ||
    fehler "$*: the run's notice is not on stderr: $(cat "$ARBEIT/druck.err")"
  [ ! -s "$ARBEIT/druck.out" ] || fehler "$* wrote to stdout: $(cat "$ARBEIT/druck.out")"
  jobs="$(lpstat -W all -o "$DRUCKER" 2>/dev/null | wc -l)"
  [ "$jobs" -eq $((AUFTRAEGE + 1)) ] || fehler "$*: $((jobs - AUFTRAEGE)) print jobs instead of one"
  AUFTRAEGE=$jobs
  warten_auf 90 kein_auftrag || fehler "$*: the print job is still pending after 90 s"
  if [ -z "$(neue_pdf)" ]; then
    grep -E '^E |failed|denied' "$ARBEIT/log/error_log" 2>/dev/null | tail -n 20 || true
    fehler "$*: no PDF in $AUSGABE after the job"
  fi
  local pdf seiten
  pdf="$AUSGABE/$(neue_pdf)"
  seiten="$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages:[[:space:]]*//p')"
  mv "$pdf" "$ziel"
  [ "$seiten" = "$SEITEN_ERWARTET" ] || fehler "$*: the PDF has $seiten pages, not $SEITEN_ERWARTET"
}
AUFTRAEGE=0
drucken "$BUILD/druck-test.pdf" --print-to "$DRUCKER"
# cups-pdf turns the text into outlines; the document that the program
# handed over still holds it.
UEBERGEBEN="$(find "$ARBEIT/spool" -name 'd*' -type f | head -n 1)"
[ -n "$UEBERGEBEN" ] || fehler "the job's document is not in the spool folder"
pdftotext "$UEBERGEBEN" - 2>/dev/null | grep -q 'TESTSIMULATION' ||
  fehler "the document handed to the printer does not hold the report"
# --print goes to the default printer.
lpadmin -d "$DRUCKER"
drucken "$ARBEIT/standard.pdf" --print
echo "druck-test: passed (refusal with exit status 1; --print-to and --print each $SEITEN_ERWARTET pages" \
  "through $DRUCKER, $BUILD/druck-test.pdf)"
