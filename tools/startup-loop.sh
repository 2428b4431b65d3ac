#!/usr/bin/env bash
# Starts the program many times in a row and counts the launches that did not
# end as they should, to find faults that show once in hundreds of start-ups
# (a race between the plan renderer's worker threads and the start-up, say).
#   tools/startup-loop.sh [launches] [program] [window mode 1|2] [seconds each]
# Defaults: 300 launches of the AddressSanitizer build (build-asan, made when
# missing) in window mode 2 ("Online Plans"), each ended after 2 seconds on
# the offscreen platform. For ThreadSanitizer, build the program with
#   cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVAN_SANITIZE_THREAD=ON
#   cmake --build build-tsan --target brevan
# and pass build-tsan/Brevan/brevan. Each launch has a home and data folder of
# its own, with a plan opened by the project. A launch that aborts, crashes or
# reports a sanitizer error is counted and its output kept in the log folder.
set -uo pipefail
cd "$(dirname "$0")/.."
launches=${1:-300}
program=${2:-build-asan/Brevan/brevan}
mode=${3:-2}
seconds=${4:-2}
if [ ! -x "$program" ] && [ "$program" = build-asan/Brevan/brevan ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DBREVAN_SANITIZE=ON >/dev/null
  cmake --build build-asan --target brevan >/dev/null
fi
program=$(realpath "$program")
work=$(mktemp -d "${TMPDIR:-/tmp}/brevan-startup.XXXXXX")
logs=$work/failed
mkdir -p "$logs"
trap 'rm -rf "$work/runs"' EXIT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 suppressions=$(pwd)/tools/tsan.supp"
failed=0
start=$(date +%s.%N)
for i in $(seq 1 "$launches"); do
  run=$work/runs/$i
  home=$run/home
  data=$home/Brevan/
  mkdir -p "$data/Projects/07-2612001/Plans" "$run/program"
  cp -r "$(dirname "$program")"/. "$run/program/" 2>/dev/null
  printf '07-2612001   Harbor\r\n' > "$data/Jobs.lst"
  cp "$run/program/Blank.pdf" "$data/Projects/07-2612001/Plans/Sheet.pdf"
  printf '07\r\nPat\r\nAcme\r\n555\r\n%s\r\n000000255\r\n3\r\n%s\r\n 1 \r\n3\r\n' "$data" "$mode" \
    > "$run/program/Settings.brevan"
  HOME=$home timeout -s TERM "$seconds" "$run/program/$(basename "$program")" > "$run/out" 2>&1
  rc=$?
  # 124: ended by the timeout, as intended; 0: ended by itself.
  if { [ $rc -ne 124 ] && [ $rc -ne 0 ]; } || grep -q -E "Sanitizer|runtime error|ThreadSanitizer" "$run/out"; then
    failed=$((failed + 1))
    cp "$run/out" "$logs/launch-$i-rc$rc.txt"
    echo "launch $i: exit code $rc (log in $logs/launch-$i-rc$rc.txt)"
  fi
  rm -rf "$run"
done
end=$(date +%s.%N)
echo "$launches launches of $program in window mode $mode: $failed failed, $(echo "$end - $start" | bc) s"
[ "$failed" -eq 0 ]
