#!/usr/bin/env bash
# Writes the golden reports of the bundled examples (tests/cli/golden) from
# the current build. Run it only on purpose, after a change that is meant to
# change a report, and read the difference before committing it.
#   bash scripts/golden-erneuern.sh [BUILD_DIR]   (default: build-test)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build-test}"
CLI="$BUILD/cli/korvelin-cli"
GOLDEN="$ROOT/tests/cli/golden"

cmake --build "$BUILD" --target korvelin-cli korvelin_beispiele
mkdir -p "$GOLDEN"
rm -f "$GOLDEN"/*.txt

# name of the golden file, then the options of the run
laufen() {
  local fall="$1" beispiel="$2"
  shift 2
  local status=0
  "$CLI" run "$BUILD/examples/$beispiel.kor" "$@" >"$GOLDEN/$fall.txt" 2>"$GOLDEN/$fall.meldungen.txt" </dev/null || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$beispiel: exit status $status" >&2
    cat "$GOLDEN/$fall.meldungen.txt" >&2
    exit 1
  fi
}

for json in "$ROOT"/examples/*.json; do
  name="$(basename "$json" .json)"
  laufen "$name" "$name"
done
# With the per-well columns and the image wells listed.
for name in keil zwei_bohrungen_stoerungen; do
  laufen "$name.detail" "$name" --detail
done

git -C "$ROOT" status --short -- tests/cli/golden
