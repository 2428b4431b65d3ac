#!/usr/bin/env bash
# Builds the loaders' fuzz targets with clang (libFuzzer, ASan+UBSan), checks
# that each writes only in its scratch folder, and runs each on its seed
# corpus for a bounded time, printing the inputs it tried and how many a
# second (several targets side by side: FUZZ_JOBS says how many).
#   tools/fuzz.sh            a short run of every target (as CI does)
#   tools/fuzz.sh 600        ten minutes for each target
#   tools/fuzz.sh 600 settings_fuzz
# New inputs found go to build-fuzz/found/<target>/; the seed corpus in the
# repository is not changed. A crash leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-8}
only=${2:-}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREVAN_FUZZ=ON -DBREVAN_WITH_QT=OFF -DBREVAN_WITH_PLOTIKBASE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j"${FUZZ_BUILD_JOBS:-3}"
ctest --test-dir "$build" -R '^FuzzTargets\.' --output-on-failure -j2

# The targets' scratch folders go into a temporary folder of this run's own,
# removed when the run ends however it ends (libFuzzer leaves without running
# the targets' own clean-up). A folder in memory where there is one: the
# loaders' saves flush every file they write.
base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
scratch=$(mktemp -d "$base/brevan-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
# No fill of new heap blocks: the loaders' look-ups of missing files list
# folders, each listing a 32 KiB block, and filling them took a quarter of
# an input's time. A smaller quarantine of freed blocks (16 MiB, not 256):
# with the large one nearly every allocation of a long input took fresh
# pages from the kernel. Allocation stacks of 8 frames, not 30: taking each
# block's stack was a tenth of the time. Together these make most targets
# twice as fast; the checks of bounds, use after free and leaks stay.
export ASAN_OPTIONS=detect_leaks=1:max_malloc_fill_size=0:quarantine_size_mb=16:malloc_context_size=8
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Targets run side by side, half as many as the machine has cores (four at
# most): each one's inputs a second are then those of a machine that busy.
parallel=${FUZZ_JOBS:-$(($(nproc) / 2))}
[ "$parallel" -gt 4 ] && parallel=4
[ "$parallel" -lt 1 ] && parallel=1
run_target() { # target corpus: its log and its status in the scratch folder
  local target=$1 corpus=$2 status=0
  mkdir -p "$build/found/$target"
  # Inputs may grow to 64 KiB, and reach long lengths early (-len_control):
  # long lines, many rows and deep nesting are tried, not only short files.
  (cd "$build" && "./tests/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -len_control=20 \
    -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 "found/$target" "../$corpus") \
    >"$scratch/$target.log" 2>&1 || status=$?
  echo "$status" >"$scratch/$target.status"
}
targets=()
for corpus in tests/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  [ -n "$only" ] && [ "$only" != "$target" ] && continue
  targets+=("$target")
  run_target "$target" "$corpus" &
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
done
wait
failed=()
printf '%-24s %10s %10s %9s\n' target inputs inputs/s 'len limit'
for target in "${targets[@]}"; do
  log="$scratch/$target.log"
  if [ "$(cat "$scratch/$target.status")" = 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    # the length limit libFuzzer had reached for new inputs
    longest=$(grep -o 'lim: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    printf '%-24s %10s %10s %9s\n' "$target" "${runs:-?}" "${rate:-?}" "${longest:-?}"
  else
    echo "== $target FAILED:"
    tail -n 40 "$log"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${failed[*]} found a fault" >&2
  exit 1
fi
