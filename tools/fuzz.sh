#!/usr/bin/env bash
# Builds the loaders' fuzz targets with clang (libFuzzer, ASan+UBSan) and
# runs each on its seed corpus for a bounded number of inputs.
#   tools/fuzz.sh            a short run of every target (as CI does)
#   tools/fuzz.sh 500000     a longer run
#   tools/fuzz.sh 500000 settings_fuzz
# New inputs found go to build-fuzz/found/<target>/; the seed corpus in the
# repository is not changed. A crash leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000}
only=${2:-}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREVAN_FUZZ=ON -DBREVAN_WITH_QT=OFF -DBREVAN_WITH_PLOTIKBASE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" --target fuzz_targets
# The targets' scratch folders go into a temporary folder of this run's own,
# removed when the run ends however it ends (libFuzzer leaves without running
# the targets' own clean-up).
scratch=$(mktemp -d "${TMPDIR:-/tmp}/brevan-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for corpus in tests/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  [ -n "$only" ] && [ "$only" != "$target" ] && continue
  mkdir -p "$build/found/$target"
  echo "== $target ($runs runs)"
  (cd "$build" && "./tests/fuzz/$target" -runs="$runs" -max_len=4096 -timeout=10 -print_final_stats=0 \
     "found/$target" "../$corpus" 2>&1 | tail -n 3)
done
