#!/usr/bin/env bash
# Include directions: refuses, one line per finding naming the file, any
# #include of the program's own folders that runs against the layer order
#
#   platform, core/kernel  <  faults, messdaten  <  core  <  dialogs  <  views
#   <  fit  <  analysis, diagnose  <  schnittstelle  <  app, cli  <  python, fuzz
#   <  tests, bench
#
# A file includes files of its own folder and of the folders before it, never
# of a folder after it, and never of a folder on the same step (the two folders
# of a step stand side by side: platform/ and the kernel include nothing else
# of the program, faults/ and messdaten/ only those two). core/kernel/ is a
# folder of its own, apart from core/. Besides:
#   - a pure folder (every folder up to schnittstelle/ and python/, outside their
#     qt/ subfolders) includes nothing under a qt/ folder and no Qt header;
#   - an include names the file from the top folder, without "..".
# Tracked and new (not ignored) files are checked, so that a file is refused
# before its first commit; outside a git work tree (or without git), every
# source file of the folders. Exit status 1 when anything was found.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

# The order, from the bottom; folders of one step stand side by side.
STUFEN=(
  "platform core/kernel"
  "faults messdaten"
  "core"
  "dialogs"
  "views"
  "fit"
  "analysis diagnose"
  "schnittstelle"
  "app cli"
  "python fuzz"
  "tests bench"
)
# The pure folders: no qt/ folder and no Qt header outside their qt/.
REIN=" platform core/kernel faults messdaten core dialogs views fit analysis diagnose schnittstelle python "

declare -A STUFE=()
ORDNER=()
for i in "${!STUFEN[@]}"; do
  for o in ${STUFEN[$i]}; do
    STUFE[$o]=$i
    ORDNER+=("$o")
  done
done

# schicht PATH: sets S to the folder of the order that PATH lies in (a file of
# the tree or an include name), empty when it lies in none.
schicht() {
  case "$1" in
    core/kernel/*) S=core/kernel ;;
    */*) S="${1%%/*}"; [ -n "${STUFE[$S]+x}" ] || S="" ;;
    *) S="" ;;
  esac
}

# The sources of those folders, NUL-separated: from git where this tree is a
# git work tree of its own, else every file of the folders.
dateien() {
  local oben
  oben="$(git rev-parse --show-toplevel 2> /dev/null || true)"
  if [ -n "$oben" ] && [ "$(cd "$oben" && pwd -P)" = "$(pwd -P)" ]; then
    git ls-files -z --cached --others --exclude-standard -- "${ORDNER[@]/%//*}"
  else
    # core/ holds core/kernel/: each file once.
    for o in "${ORDNER[@]}"; do [ -d "$o" ] && find "$o" -type f -print0; done | sort -z -u
  fi | grep -z -E '\.(h|hpp|cpp|cc)$' || true
}

# Lines "FILE:LINE:NAME" of every #include "NAME" and #include <NAME>.
includes() {
  dateien | xargs -0 -r awk '
    /^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/ {
      s = $0
      sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/, "", s)
      sub(/[">].*$/, "", s)
      print FILENAME ":" FNR ":" s
    }'
}

FEHLER=0
while IFS=: read -r datei zeile name; do
  [ -n "$name" ] || continue
  schicht "$datei"
  von="$S"
  [ -n "$von" ] || continue
  schicht "$name"
  nach="$S"
  grund=""
  if [ -n "$nach" ] && [ "$nach" != "$von" ]; then
    if [ "${STUFE[$nach]}" -gt "${STUFE[$von]}" ]; then
      grund="$nach/ lies above $von/"
    elif [ "${STUFE[$nach]}" -eq "${STUFE[$von]}" ]; then
      grund="$von/ and $nach/ stand side by side"
    fi
  fi
  if [ -z "$grund" ] && [ -n "$nach" ] && [[ "/$name/" == */../* ]]; then
    grund="an include names the file from the top folder, without .."
  fi
  if [ -z "$grund" ] && [[ "$REIN" == *" $von "* ]] && [[ "$datei" != */qt/* ]]; then
    if [[ "$name" =~ (^|/)qt/ ]]; then
      grund="a pure folder includes nothing under qt/"
    elif [[ "$name" =~ ^Q[A-Za-z]*(/|\.h$|$) ]]; then
      grund="a pure folder includes no Qt header"
    fi
  fi
  if [ -n "$grund" ]; then
    echo "schichten: $datei:$zeile includes $name ($grund)"
    FEHLER=1
  fi
done < <(includes)

exit "$FEHLER"
