#!/usr/bin/env bash
# Style checks, run by test.sh before the long builds; any finding fails.
#   1. clang-format --dry-run -Werror over every tracked *.cpp and *.h;
#   2. clang-tidy (.clang-tidy at the top) over the program's own sources in
#      the compile database of BUILD_DIR (default build-test; it needs only
#      the configure step, not the build). The tests, the benchmark and the
#      fuzz targets are left out to keep the run short.
# Usage: scripts/stil.sh [BUILD_DIR]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(realpath -m "${1:-$ROOT/build-test}")"
JOBS="${KORVELIN_STIL_JOBS:-$(nproc)}"
cd "$ROOT"

echo "--- clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

echo "--- clang-tidy"
if [ ! -f "$BUILD/compile_commands.json" ]; then
  echo "No $BUILD/compile_commands.json: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON first." >&2
  exit 1
fi
# Every source file of the database outside the tests, the benchmark, the
# fuzz targets and the build folder itself (generated moc files).
python3 - "$BUILD/compile_commands.json" "$ROOT" > "$BUILD/stil-dateien.txt" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2]) + "/"
ausgelassen = ("tests/", "bench/", "fuzz/", "build")
for e in json.load(open(sys.argv[1])):
    f = os.path.realpath(os.path.join(e["directory"], e["file"]))
    if f.startswith(root) and not f[len(root):].startswith(ausgelassen):
        print(f)
PY
sort -u -o "$BUILD/stil-dateien.txt" "$BUILD/stil-dateien.txt"
xargs -P "$JOBS" -n 4 clang-tidy-14 -p "$BUILD" --quiet < "$BUILD/stil-dateien.txt" \
  > "$BUILD/stil-tidy.txt" 2> "$BUILD/stil-tidy-stderr.txt" || {
  cat "$BUILD/stil-tidy.txt" >&2
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated|^Suppressed|^Use -header-filter|^$' \
    "$BUILD/stil-tidy-stderr.txt" >&2 || true
  echo "clang-tidy found the above ($(wc -l < "$BUILD/stil-dateien.txt") files checked)." >&2
  exit 1
}
echo "clang-tidy: $(wc -l < "$BUILD/stil-dateien.txt") files, no findings"
