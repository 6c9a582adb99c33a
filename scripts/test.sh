#!/usr/bin/env bash
# Installs what is missing, builds every configuration once and runs all
# tests through CTest:
#   (a) build-test:     the full build with the window and the Python module
#                       (pure, Qt and pytest tests, the Qt ones on the
#                       offscreen platform), -Werror; then the window under
#                       Xvfb, a print into a CUPS PDF printer and the Debian
#                       package;
#   (b) build-test-san: without Qt, with AddressSanitizer and
#                       UndefinedBehaviorSanitizer; the pure tests once more;
#   (c) the fuzz targets, a short run each;
#   (d) build-test-tsan: the core without Qt, with ThreadSanitizer; the tests
#                       of the thread pool and of the run on it.
# Between the configure and the build of (a), scripts/stil.sh checks the
# formatting and runs clang-tidy on (a)'s compile database; a finding fails
# the script before the long builds.
# The benchmark program is built in (a), so that it keeps compiling; it is
# run only by scripts/bench.sh. Any failing test or sanitizer report fails
# the script.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/pakete.sh"
pakete_sicherstellen "${KORVELIN_PAKETE_PROGRAMME[@]}" "${KORVELIN_PAKETE_TEST[@]}"

START=$SECONDS
JOBS="$(nproc)"
WERROR="${KORVELIN_WERROR:-1}"
export QT_QPA_PLATFORM=offscreen
# A sanitizer report must never look like one of the programs' own exit
# statuses (korvelin-cli uses 1 and 2).
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"

schritt() { printf '\n=== %s (%ds)\n' "$*" $((SECONDS - START)); }

# --- include directions ------------------------------------------------------
# Before any build: an include that runs against the layers fails at once.
schritt "Include directions"
bash "$ROOT/scripts/schichten.sh"
# The check itself: it must refuse a deliberately upward include.
bash "$ROOT/scripts/schichten-selbsttest.sh"

# --- function lengths --------------------------------------------------------
# No function of the program (every folder with its qt/ part, app/, cli/,
# python/) over 80 lines: a long one is listed and fails the script before
# any build.
schritt "Function lengths"
python3 "$ROOT/scripts/funktionslaengen.py" 80

# --- (a) full build ---------------------------------------------------------
schritt "Configure and build (a): with the window"
FLAGS=""
[ "$WERROR" = 1 ] && FLAGS="-Werror"
cmake -S "$ROOT" -B "$ROOT/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVELIN_GUI=ON -DKORVELIN_SANITIZE=OFF -DKORVELIN_BENCH=ON -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DKORVELIN_PYTHON=ON -DPython_EXECUTABLE=/usr/bin/python3 -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
schritt "Style (a): clang-format and clang-tidy"
bash "$ROOT/scripts/stil.sh" "$ROOT/build-test"
schritt "Build (a)"
cmake --build "$ROOT/build-test" -j "$JOBS"

# --- (b) pure build with sanitizers -----------------------------------------
# Qt may not even be looked for: a find_package(Qt6) fails this configure.
schritt "Configure and build (b): without Qt, with ASan and UBSan"
# -O1 and line tables only, as sanitizers are usually built: the heavy
# template code of the solver compiles in half the time of -O2 -g.
SAN_OPT=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG")
cmake -S "$ROOT" -B "$ROOT/build-test-san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${SAN_OPT[@]}" \
  -DKORVELIN_GUI=OFF -DKORVELIN_SANITIZE=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
  -DKORVELIN_PYTHON=ON -DPython_EXECUTABLE=/usr/bin/python3
if grep -q '^Qt6' "$ROOT/build-test-san/CMakeCache.txt"; then
  echo "The build without the window looked for Qt:" >&2
  grep '^Qt6' "$ROOT/build-test-san/CMakeCache.txt" >&2
  exit 1
fi
cmake --build "$ROOT/build-test-san" -j "$JOBS"

# The fuzz step and both test runs go ahead whatever the one before gives;
# the script fails at the end if any of them failed.
FEHLER=()

# --- (c) fuzz step -----------------------------------------------------------
# A clang build with -DKORVELIN_FUZZ=ON and a short run of each fuzz target;
# a crash, leak, timeout or sanitizer report fails the script.
schritt "Fuzz targets (c): ${KORVELIN_FUZZ_SEKUNDEN:-10}s each"
bash "$ROOT/scripts/fuzz.sh" "${KORVELIN_FUZZ_SEKUNDEN:-10}" || FEHLER+=("(c) fuzz targets")

# --- tests -------------------------------------------------------------------
schritt "Tests (a): pure and Qt"
ctest --test-dir "$ROOT/build-test" -j "$JOBS" --output-on-failure || FEHLER+=("(a) pure and Qt")

# The window under a real X server, and a print from the command line into
# a CUPS PDF printer; each skips with its reason where it cannot run.
schritt "Window walk (a): korvelin under Xvfb"
bash "$ROOT/scripts/gui-rundgang.sh" "$ROOT/build-test" || FEHLER+=("(a) window walk")
schritt "Print from the command line (a): korvelin --print-to a CUPS PDF printer"
bash "$ROOT/scripts/druck-test.sh" "$ROOT/build-test" || FEHLER+=("(a) command-line print")

schritt "Debian package (a): cpack, lintian, unpacked into a scratch root"
bash "$ROOT/scripts/paket.sh" "$ROOT/build-test" || FEHLER+=("(a) Debian package")

schritt "Python package (a): pip install into a fresh venv, offline"
KORVELIN_JOBS="$JOBS" bash "$ROOT/scripts/python-venv.sh" "$ROOT/build-test/venv-test" || FEHLER+=("(a) Python venv")

schritt "Tests (b): pure, with sanitizers"
ctest --test-dir "$ROOT/build-test-san" -L 'pure|python' -j "$JOBS" --output-on-failure ||
  FEHLER+=("(b) with sanitizers")

# --- (d) ThreadSanitizer -----------------------------------------------------
# Only the core's test program: the pool, jobs let go while a task is held
# up, and whole runs on several threads against one.
schritt "Configure, build and test (d): the core with ThreadSanitizer"
TSAN_FILTER='Arbeiter*:*Bitident*:BerechnungLauf*:Lauf*:Kernel*:Fadenwahl*'
if cmake -S "$ROOT" -B "$ROOT/build-test-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${SAN_OPT[@]}" \
  -DKORVELIN_GUI=OFF -DKORVELIN_SANITIZE=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" &&
  cmake --build "$ROOT/build-test-tsan" -j "$JOBS" --target test_core; then
  TSAN_OPTIONS="halt_on_error=1:exitcode=88" "$ROOT/build-test-tsan/tests/test_core" \
    --gtest_filter="$TSAN_FILTER" --gtest_brief=1 || FEHLER+=("(d) with ThreadSanitizer")
else
  FEHLER+=("(d) ThreadSanitizer build")
fi

if [ ${#FEHLER[@]} -gt 0 ]; then
  schritt "FAILED: ${FEHLER[*]}"
  exit 1
fi
schritt "All tests passed"
