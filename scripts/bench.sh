#!/usr/bin/env bash
# Builds and runs korvelin-bench: whole runs of the records in bench/ (W1 to
# W4), ns per exponential-integral evaluation against the C library's exp,
# the speed-up over threads, memory, the numpy/scipy comparison and the
# painting of the text view. It reports figures and fails nothing; CTest never
# runs it.
#   bash scripts/bench.sh [BUILD_DIR] [korvelin-bench options]
# BUILD_DIR defaults to build-bench (configured with -DKORVELIN_BENCH=ON and
# the window, in the shipped build type). Options go to Google Benchmark,
# for example --benchmark_filter=W2 or --benchmark_repetitions=3; the
# default is five repetitions, of which the summary takes the best.
# KORVELIN_THREADS and KORVELIN_SIMD (skalar, avx2, avx512) set the thread
# count and the instruction set for a comparison.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  BUILD="$1"
  shift
fi
GUI="${KORVELIN_GUI:-ON}"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DKORVELIN_BENCH=ON -DKORVELIN_GUI="$GUI" \
  -DKORVELIN_PYTHON=ON -DPython_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build "$BUILD" --target korvelin-bench korvelin_python

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ $# -eq 0 ]; then
  set -- --benchmark_repetitions=5
fi
"$BUILD/bench/korvelin-bench" "$@"
# The Python module: threads over many documents against one after another.
/usr/bin/python3 "$ROOT/bench/python_parallel.py" "$BUILD"
