#!/usr/bin/env bash
# Installs what is missing, builds Korvelin and starts it: the window when a
# display is there, otherwise the batch program on a bundled example, which
# prints the example's report. Only what the programs need is installed and
# built: no tests, no benchmark, no fuzz targets (scripts/test.sh does those).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/pakete.sh"
pakete_sicherstellen "${KORVELIN_PAKETE_PROGRAMME[@]}"

BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DKORVELIN_BENCH=OFF -DKORVELIN_FUZZ=OFF
cmake --build "$BUILD"

if [ -x "$BUILD/korvelin" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$BUILD/korvelin" "$@"
fi
if [ -x "$BUILD/korvelin" ]; then
  echo "No display: running the example pulstest.kor without a window." >&2
else
  echo "No window program built: running the example pulstest.kor without a window." >&2
fi
exec "$BUILD/cli/korvelin-cli" run "$BUILD/examples/pulstest.kor"
