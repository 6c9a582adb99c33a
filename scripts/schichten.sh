#!/usr/bin/env bash
# Include directions: refuses, one line per finding naming the file, any
# #include of the program's own folders that runs against the layers
#   platform < core/kernel < faults (pure) < core < dialogs < views
#   < fit, analysis, messdaten < schnittstelle < cli, python
# and the rules of the folders above them:
#   - platform/ includes nothing of the program outside platform/;
#   - core/kernel/ includes only core/kernel/ (the kernel needs no document);
#   - the pure part of faults/ includes no core/, dialogs/ or views/;
#   - core/ includes no dialogs/ or views/;
#   - a pure folder (not a qt/ subfolder, and not app/ cli/ tests/ bench/
#     fuzz/ python/) includes nothing under a qt/ folder and no Qt header;
#   - nothing below app/ includes app/, cli/, tests/, bench/, fuzz/ or python/.
# Tracked and new (not ignored) files are checked, so that a file is refused
# before its first commit. Exit status 1 when anything was found.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

OBEN='app/|cli/|tests/|bench/|fuzz/|python/'
# The commands' library, below cli/ and python/ only.
OBEN="schnittstelle/|$OBEN"

# verboten FOLDER: the include prefixes (an extended regular expression) that
# a file of FOLDER may not name; empty when the folder has no rule.
verboten() {
  case "$1" in
    platform/*) echo "core/|faults/|dialogs/|views/|fit/|analysis/|messdaten/|$OBEN" ;;
    core/kernel/*) echo "core/|platform/|faults/|dialogs/|views/|fit/|analysis/|messdaten/|$OBEN" ;;
    faults/qt/*) echo "dialogs/|views/|$OBEN" ;;
    faults/*) echo "core/|dialogs/|views/|fit/|analysis/|messdaten/|$OBEN" ;;
    core/*) echo "dialogs/|views/|fit/|analysis/|messdaten/|$OBEN" ;;
    dialogs/*) echo "views/|fit/|analysis/|messdaten/|$OBEN" ;;
    views/*) echo "fit/|analysis/|messdaten/|$OBEN" ;;
    fit/* | analysis/* | messdaten/*) echo "$OBEN" ;;
    schnittstelle/*) echo "${OBEN#schnittstelle/|}" ;;
    *) echo "" ;;
  esac
}

# erlaubt FOLDER: what the prefixes above leave to the folder all the same.
erlaubt() {
  case "$1" in
    core/kernel/*) echo "core/kernel/" ;;
    *) echo "" ;;
  esac
}

rein() {
  case "$1" in
    */qt/*) return 1 ;;
    platform/* | core/* | faults/* | dialogs/* | views/* | fit/* | analysis/* | messdaten/* | schnittstelle/*) return 0 ;;
    *) return 1 ;;
  esac
}

regel() {
  case "$1" in
    platform/*) echo "platform/ uses nothing of the program above it" ;;
    core/kernel/*) echo "the kernel uses only core/kernel/" ;;
    faults/qt/*) echo "the fault dialog uses no layer above faults/" ;;
    faults/*) echo "the pure part of faults/ works on plain values and uses no core/, dialogs/ or views/" ;;
    core/*) echo "core/ uses no dialogs/ or views/" ;;
    *) echo "an include that runs upward" ;;
  esac
}

ORDNER=(platform core faults dialogs views fit analysis messdaten schnittstelle)
# The sources of those folders, NUL-separated: from git where there is one
# (tracked and new, not ignored), else every file of the folders.
dateien() {
  if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard -- "${ORDNER[@]/%//*}"
  else
    for o in "${ORDNER[@]}"; do [ -d "$o" ] && find "$o" -type f -print0; done
  fi | grep -z -E '\.(h|hpp|cpp|cc)$' || true
}

FEHLER=0
while IFS= read -r -d '' datei; do
  [ -f "$datei" ] || continue
  muster="$(verboten "$datei")"
  ausnahme="$(erlaubt "$datei")"
  # Lines "NUMBER:NAME" of every #include "NAME" and #include <NAME>.
  while IFS=: read -r zeile name; do
    [ -n "$name" ] || continue
    grund=""
    if [ -n "$muster" ] && [[ "$name" =~ ^($muster) ]] && ! { [ -n "$ausnahme" ] && [[ "$name" =~ ^($ausnahme) ]]; }; then
      grund="$(regel "$datei")"
    elif rein "$datei" && [[ "$name" =~ (^|/)qt/ ]]; then
      grund="a pure folder includes nothing under qt/"
    elif rein "$datei" && [[ "$name" =~ ^Q[A-Za-z]*(/|$) ]]; then
      grund="a pure folder includes no Qt header"
    fi
    if [ -n "$grund" ]; then
      echo "schichten: $datei:$zeile includes $name ($grund)"
      FEHLER=1
    fi
  done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1/p;' "$datei" |
    paste -d: <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$datei" | cut -d: -f1) - || true)
done < <(dateien)

exit "$FEHLER"
