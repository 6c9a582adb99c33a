#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan, UBSan) and runs each of them
# for a set time on its committed corpus. Any crash, leak, timeout or
# sanitizer report fails the script; the input that caused it is left in
# build-fuzz/funde/<target>/.
#
#   scripts/fuzz.sh [SECONDS]        seconds per target (default 60, or
#                                    KORVELIN_FUZZ_SEKUNDEN)
#   scripts/fuzz.sh --saat           makes the seed corpora anew from the
#                                    bundled examples with korvelin-cli (the
#                                    hand-made seeds of import, anpassung and
#                                    analyse stay)
#
# New inputs found while fuzzing go to a scratch corpus in the build
# directory, never into fuzz/corpus/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KORVELIN_FUZZ_BUILD:-$ROOT/build-fuzz}"
ZIELE=(dokument messwerte ergebnisse lauf json import anpassung analyse)
SAAT=0
SEKUNDEN="${KORVELIN_FUZZ_SEKUNDEN:-60}"
for arg in "$@"; do
  case "$arg" in
    --saat) SAAT=1 ;;
    ''|*[!0-9]*) echo "usage: $0 [SECONDS] [--saat]" >&2; exit 2 ;;
    *) SEKUNDEN="$arg" ;;
  esac
done

CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DKORVELIN_GUI=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DKORVELIN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target korvelin_fuzz korvelin-cli

if [ "$SAAT" = 1 ]; then
  # Seeds made by the program itself: the examples as document files and
  # as JSON, the bundled measured values, a result file of a short run.
  CORPUS="$ROOT/fuzz/corpus"
  CLI="$BUILD/cli/korvelin-cli"
  TMP="$(mktemp -d)"
  trap 'rm -rf "$TMP"' EXIT
  rm -rf "$CORPUS"/{dokument,lauf,json,messwerte,ergebnisse}
  mkdir -p "$CORPUS"/{dokument,lauf,json,messwerte,ergebnisse}
  for json in "$ROOT"/examples/*.json; do
    name="$(basename "$json" .json)"
    "$CLI" import "$json" "$CORPUS/dokument/$name.kor"
    cp "$CORPUS/dokument/$name.kor" "$CORPUS/lauf/$name.kor"
    "$CLI" export "$CORPUS/dokument/$name.kor" >"$CORPUS/json/$name.json"
  done
  # The run target reads a byte after the document as "in detail".
  printf '\001' | cat "$CORPUS/lauf/zwei_bohrungen_stoerungen.kor" - >"$CORPUS/lauf/zwei_bohrungen_detail.kor"
  cp "$ROOT/examples/messwerte_pulstest.txt" "$CORPUS/messwerte/pulstest.txt"
  head -n 4 "$ROOT/examples/messwerte_pulstest.txt" >"$CORPUS/messwerte/kurz.txt"
  printf 'Zeit Druck\r\n1.5 100\r\n2 99.5e0\r\n' >"$CORPUS/messwerte/crlf.txt"
  (cd "$TMP" && "$CLI" run --aus "$CORPUS/dokument/eine_bohrung.kor" >/dev/null 2>&1)
  head -n 40 "$TMP/aus.txt" >"$CORPUS/ergebnisse/eine_bohrung.txt"
  printf 'Titel\n \n\nx\n' >"$CORPUS/ergebnisse/kurz.txt"
  echo "Seeds written to $CORPUS"
fi

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:allocator_may_return_null=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
FEHLER=0
for ziel in "${ZIELE[@]}"; do
  arbeit="$BUILD/corpus-arbeit/$ziel"
  funde="$BUILD/funde/$ziel"
  mkdir -p "$arbeit" "$funde"
  # JSON inputs may be large (a deep nesting takes a megabyte); the binary
  # and line formats show their findings in a few kilobytes.
  laenge=8192
  [ "$ziel" = json ] && laenge=1048576
  echo "=== fuzz_$ziel: ${SEKUNDEN}s"
  # -rss_limit_mb and -malloc_limit_mb catch memory that grows with what an
  # input claims instead of what it holds; -timeout catches hangs.
  if ! "$BUILD/fuzz/fuzz_$ziel" -max_total_time="$SEKUNDEN" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=512 -max_len="$laenge" -print_final_stats=1 -artifact_prefix="$funde/" \
      "$arbeit" "$ROOT/fuzz/corpus/$ziel" >"$BUILD/fuzz_$ziel.log" 2>&1; then
    echo "fuzz_$ziel FAILED; see $BUILD/fuzz_$ziel.log and $funde/" >&2
    grep -E "ERROR|SUMMARY|fuzz_$ziel:|runtime error|Test unit written" "$BUILD/fuzz_$ziel.log" | head -20 >&2 || true
    FEHLER=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$BUILD/fuzz_$ziel.log" | tail -2
  fi
done
exit "$FEHLER"
