#!/usr/bin/env bash
# Self-test of scripts/schichten.sh: in a scratch copy of the sources (no git
# there, so the check reads every file of the folders), the clean copy must
# pass, and each include of the table below, added to a file, must fail the
# check with exactly one finding naming that file, line and include. Run by
# test.sh right after the check itself. Exit status 1 on any miss.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KOPIE="$(mktemp -d)"
trap 'rm -rf "$KOPIE"' EXIT

# The folders the order knows, and the check itself.
for o in platform core faults messdaten dialogs views fit analysis diagnose schnittstelle app cli python fuzz tests bench; do
  [ -d "$ROOT/$o" ] && cp -a "$ROOT/$o" "$KOPIE/"
done
mkdir -p "$KOPIE/scripts"
cp "$ROOT/scripts/schichten.sh" "$KOPIE/scripts/"

FEHLER=0
pruefen() { # NAME, then the check's expected exit status and output
  local name="$1" status="$2" erwartet="$3" aus rc=0
  aus="$(cd "$KOPIE" && bash scripts/schichten.sh 2>&1)" || rc=$?
  if [ "$rc" != "$status" ] || [ "$aus" != "$erwartet" ]; then
    echo "schichten-selbsttest: $name: exit status $rc, expected $status" >&2
    echo "  got:      ${aus:-(nothing)}" >&2
    echo "  expected: ${erwartet:-(nothing)}" >&2
    FEHLER=1
  fi
}

pruefen "the clean copy" 0 ""

# FILE | INCLUDE | reason the check gives. The first two make a cycle with
# includes that stand in the tree (analysis/ includes fit/, dialogs/qt/ the
# import dialog).
while IFS='|' read -r datei include grund; do
  [ -n "$datei" ] || continue
  cp "$KOPIE/$datei" "$KOPIE/$datei.sicher"
  echo "#include $include" >> "$KOPIE/$datei"
  zeile="$(wc -l < "$KOPIE/$datei")"
  name="${include:1:${#include}-2}"
  pruefen "$datei + $include" 1 "schichten: $datei:$zeile includes $name ($grund)"
  mv "$KOPIE/$datei.sicher" "$KOPIE/$datei"
done << 'TABELLE'
fit/Modell.h|"analysis/Pulsanalyse.h"|analysis/ lies above fit/
messdaten/qt/DlgMesswerteImport.cpp|"dialogs/qt/DlgMesswerte.h"|dialogs/ lies above messdaten/
core/kernel/KernelEi.h|"platform/Messages.h"|core/kernel/ and platform/ stand side by side
core/kernel/KernelEi.h|"core/KorvelinRecord.h"|core/ lies above core/kernel/
faults/SpiegelKeil.h|"core/CKorvelinDoc.h"|core/ lies above faults/
diagnose/Bourdet.h|"analysis/Kurve.h"|diagnose/ and analysis/ stand side by side
views/qt/SeitenAnsicht.h|"fit/Modell.h"|fit/ lies above views/
cli/FitOptionen.cpp|"app/CMainFrame.h"|cli/ and app/ stand side by side
schnittstelle/FitBefehl.cpp|"cli/FitOptionen.h"|cli/ lies above schnittstelle/
python/Modul.cpp|"tests/support/ScriptedMessages.h"|tests/ lies above python/
fuzz/Ziele.h|"bench/BenchHilfen.h"|bench/ lies above fuzz/
analysis/Kurve.h|<QWidget>|a pure folder includes no Qt header
fit/Modell.h|"views/qt/SeitenAnsicht.h"|a pure folder includes nothing under qt/
analysis/Kurve.h|"fit/../analysis/Tangente.h"|an include names the file from the top folder, without ..
TABELLE

# A new file counts as well.
echo '#include "app/CMainFrame.h"' > "$KOPIE/core/Neu.h"
pruefen "a new file" 1 "schichten: core/Neu.h:1 includes app/CMainFrame.h (app/ lies above core/)"
rm "$KOPIE/core/Neu.h"

pruefen "the clean copy again" 0 ""
[ "$FEHLER" = 0 ] && echo "schichten-selbsttest: the check passes the clean copy and refuses each upward include"
exit "$FEHLER"
