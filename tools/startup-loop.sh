#!/usr/bin/env bash
# Starts the program many times in a row and counts the launches that did not
# end as they should, to find faults that show once in hundreds of start-ups
# (a race between the plan renderer's worker threads and the start-up or the
# end of the program, say).
#   tools/startup-loop.sh [launches] [program] [window mode 1|2] [seconds each]
# Defaults: 300 launches of the AddressSanitizer build (build-asan, made when
# missing) in window mode 2 ("Online Plans"), each ended after 2 seconds.
#
# What a launch does is set by SCENARIO:
#   start  (default) the offscreen platform; the program only starts and is
#          ended by SIGTERM after [seconds]. LIFETIMES="0.2 0.5 2" gives a
#          list of lifetimes used in turn instead (an end in the middle of
#          the start-up).
#   plan   a display of its own (Xvfb) and xdotool: the program starts,
#          Projects > Open Project opens the listed project, whose project
#          information names a real plan of 12 large pages (every other
#          launch its marked copy, with marks), so the renderer's workers draw
#          the page and the thumbnails; then, after 0 to 0.5 seconds, while
#          they still draw, the program is ended by its own Exit (typed again
#          once if it went nowhere; a program still running then is a hang,
#          and its threads' stacks go to the log). Every fourth
#          launch ends at once, with no project; every fourth opens the
#          project a second time before its Exit. The launch
#          must end by itself with exit code 0 within a minute.
# PARALLEL=N runs N loops at once (the machine under load); the figures are
# added up. For ThreadSanitizer, build the program with
#   cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVAN_SANITIZE_THREAD=ON
#   cmake --build build-tsan --target brevan
# and pass build-tsan/Brevan/brevan. Each launch has a home and data folder of
# its own. A launch that aborts, crashes, hangs or reports a sanitizer error or
# an uncaught exception is counted, and its output (and core file, when the
# system writes one) is kept in the log folder.
set -uo pipefail
cd "$(dirname "$0")/.."
launches=${1:-300}
program=${2:-build-asan/Brevan/brevan}
mode=${3:-2}
seconds=${4:-2}
scenario=${SCENARIO:-start}
parallel=${PARALLEL:-1}
lifetimes=(${LIFETIMES:-$seconds})
if [ ! -x "$program" ] && [ "$program" = build-asan/Brevan/brevan ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DBREVAN_SANITIZE=ON >/dev/null
  cmake --build build-asan --target brevan >/dev/null
fi
if [ "$scenario" = plan ]; then
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SCENARIO=plan needs $tool (apt-get install xvfb xdotool)"; exit 2; }
  done
fi
program=$(realpath "$program")
work=$(mktemp -d "${TMPDIR:-/tmp}/brevan-startup.XXXXXX")
logs=$work/failed
mkdir -p "$logs" "$work/program"
# The program as it is now: a build while the loop runs changes no launch.
cp -r "$(dirname "$program")"/. "$work/program/"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:disable_coredump=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 suppressions=${TSAN_SUPPRESSIONS:-$(pwd)/tools/tsan.supp}"

# A PDF plan of the given number of ARCH D pages, each with a fan of lines;
# with "marked", page 1 carries two of the program's marks (a line and a count).
make_plan() {
  local out=$1 pages=$2 marked=${3:-}
  local LC_ALL=C pdf=$'%PDF-1.4\n' offsets=() kids="" content="" annots="" i k x
  object() { offsets+=("${#pdf}"); pdf+="${#offsets[@]} 0 obj"$'\n'"$1"$'\nendobj\n'; }
  object "<< /Type /Catalog /Pages 2 0 R >>"
  for ((i = 0; i < pages; i++)); do kids+="$((3 + 2 * i)) 0 R "; done
  object "<< /Type /Pages /Kids [$kids] /Count $pages >>"
  for ((k = 0; k < 200; k++)); do content+="0.$((k % 9)) G 1 w $((10 + k * 12)) 10 m $((2580 - k * 11)) 1718 l S"$'\n'; done
  [ -n "$marked" ] && annots="/Annots [<< /Type /Annot /Subtype /Line /NM (Brevan-Mark-1) /Rect [100 100 400 120] /L [100 110 400 110] /C [1 0 0] /BS << /W 2 >> >> << /Type /Annot /Subtype /Circle /NM (Brevan-Mark-2) /Rect [500 500 513 513] /C [0 0 1] /IC [0 0 1] >>]"
  for ((i = 0; i < pages; i++)); do
    object "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2592 1728] /Contents $((4 + 2 * i)) 0 R $( ((i == 0)) && echo "$annots") >>"
    object "<< /Length ${#content} >>"$'\nstream\n'"$content"$'endstream'
  done
  x=${#pdf}
  pdf+="xref"$'\n'"0 $((${#offsets[@]} + 1))"$'\n'"0000000000 65535 f"$'\r\n'
  for o in "${offsets[@]}"; do pdf+=$(printf '%010d 00000 n' "$o")$'\r\n'; done
  pdf+="trailer"$'\n'"<< /Size $((${#offsets[@]} + 1)) /Root 1 0 R >>"$'\n'"startxref"$'\n'"$x"$'\n'"%%EOF"$'\n'
  printf '%s' "$pdf" > "$out"
}
if [ "$scenario" = plan ]; then
  make_plan "$work/Sheet.pdf" 12
  make_plan "$work/Sheet-Marked.pdf" 12 marked
fi

# Makes launch i's folders under run: the program, its settings, a data
# folder with one listed project.
prepare() {
  local run=$1 i=$2
  local home=$run/home
  local data=$home/Brevan/
  local project=$data/Projects/07-2612001
  mkdir -p "$project/Plans" "$run/program"
  cp -r "$work/program"/. "$run/program/"
  printf '07-2612001   Harbor\r\n' > "$data/Jobs.lst"
  printf '07\r\nPat\r\nAcme\r\n555\r\n%s\r\n000000255\r\n3\r\n%s\r\n 1 \r\n3\r\n' "$data" "$mode" \
    > "$run/program/Settings.brevan"
  if [ "$scenario" = plan ]; then
    cp "$work/Sheet.pdf" "$work/Sheet-Marked.pdf" "$project/Plans/"
    local plan=$project/Plans/Sheet.pdf
    [ $((i % 2)) -eq 0 ] && plan=$project/Plans/Sheet-Marked.pdf
    # page 3 of 12 at zoom level 4, scale 1/4" = 8'
    printf '07-2612001\r\nHarbor\r\nMay 1\r\n2\r\nBid\r\nItems\r\nIn\r\nOut\r\nArch\r\n%s\r\n3/12\r\n4\r\n 120 \r\n-15 \r\n 0 \r\n1/4\r\n8\r\n" = '"'"'\r\n\r\nnote\r\n' \
      "$plan" > "$project/JobNFO.brevan"
  else
    cp "$run/program/Blank.pdf" "$project/Plans/Sheet.pdf"
  fi
}

# The first shown window named like $1 on the display, waiting up to 30
# seconds (a sanitizer's build starts slowly) while the program ($2) runs.
window() {
  local w="" until=$((SECONDS + 30))
  while [ $SECONDS -lt $until ] && kill -0 "$2" 2>/dev/null; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.05
  done
  echo "$w"
}

# Whether the process $2 ends within $1 seconds.
ends_within() {
  local until=$((SECONDS + $1))
  while kill -0 "$2" 2>/dev/null; do
    [ $SECONDS -ge $until ] && return 1
    sleep 0.1
  done
  return 0
}

# One loop of launches; prints "launches failed" at its end.
loop() {
  local id=$1 count=$2 failed=0 display=""
  if [ "$scenario" = plan ]; then
    # a free display number, chosen by the server itself
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display-$id" >/dev/null 2>&1 &
    local xvfb=$!
    for _ in $(seq 1 100); do [ -s "$work/display-$id" ] && break; sleep 0.1; done
    display=:$(head -1 "$work/display-$id")
    export DISPLAY=$display
  fi
  for n in $(seq 1 "$count"); do
    local i=$((id * count + n))
    local run=$work/runs/$i
    prepare "$run" "$i"
    local rc
    if [ "$scenario" = plan ]; then
      ( cd "$run" && ulimit -c unlimited && HOME=$run/home QT_QPA_PLATFORM=xcb \
          timeout -s TERM 60 "$run/program/$(basename "$program")" > "$run/out" 2>&1; echo $? > "$run/rc" ) &
      local job=$!
      local w
      w=$(window "Digital Blueloft" "$job")
      sleep "0.$((RANDOM % 3 + 1))"
      xdotool windowfocus "$w" 2>/dev/null
      # every fourth launch ends at once; every fourth opens the project twice
      local opens=$(( i % 4 == 0 ? 0 : (i % 4 == 3 ? 2 : 1) ))
      for _ in $(seq 1 $opens); do
        xdotool windowfocus "$w" 2>/dev/null
        xdotool key alt+r
        sleep 0.15
        xdotool key o
        local list
        list=$(window "^Projects$" "$job")
        sleep 0.1
        # the first entry of the list of projects (a click on nothing would
        # land on the plan and ask for a scale)
        [ -n "$list" ] && xdotool mousemove --window "$list" 288 79 click 1 2>/dev/null
        sleep "0.$((RANDOM % 6))"
      done
      xdotool windowfocus "$w" 2>/dev/null
      xdotool key alt+x
      if ! ends_within 20 "$job"; then
        # An Exit typed before the window took keys goes nowhere: once more,
        # and a program that still runs then hangs (its threads' stacks are kept).
        xdotool windowfocus "$w" 2>/dev/null
        xdotool key Escape
        xdotool key alt+x
        if ends_within 20 "$job"; then
          echo "launch $i: the first Exit went nowhere, the second ended the program"
        else
          local pid
          pid=$(pgrep -P "$(pgrep -P "$job" | head -1)" | head -1)
          [ -n "$pid" ] && gdb -p "$pid" -batch -ex "thread apply all bt 30" > "$run/stacks" 2>&1
          cat "$run/stacks" >> "$run/out" 2>/dev/null
        fi
      fi
      wait "$job"
      rc=$(cat "$run/rc")
    else
      local lifetime=${lifetimes[$((i % ${#lifetimes[@]}))]}
      ( cd "$run" && ulimit -c unlimited && HOME=$run/home QT_QPA_PLATFORM=offscreen \
          timeout -s TERM "$lifetime" "$run/program/$(basename "$program")" > "$run/out" 2>&1; echo $? > "$run/rc" )
      rc=$(cat "$run/rc")
      # 124: ended by the timeout, as intended
      [ "$rc" -eq 124 ] && rc=0
    fi
    if grep -q "could not connect to display" "$run/out"; then
      echo "launch $i: no display (not counted)"
    elif [ "$rc" -ne 0 ] || grep -q -E "Sanitizer|runtime error|terminate called|Out of memory" "$run/out"; then
      failed=$((failed + 1))
      cp "$run/out" "$logs/launch-$i-rc$rc.txt"
      for core in "$run"/core*; do [ -e "$core" ] && cp "$core" "$logs/launch-$i.core"; done
      echo "launch $i: exit code $rc (log in $logs/launch-$i-rc$rc.txt)"
    fi
    rm -rf "$run"
  done
  [ -n "$display" ] && kill "$xvfb" 2>/dev/null
  echo "$count $failed" > "$work/loop-$id"
}

start=$(date +%s.%N)
per=$(( (launches + parallel - 1) / parallel ))
for id in $(seq 0 $((parallel - 1))); do loop "$id" "$per" & done
wait
end=$(date +%s.%N)
total=0 failed=0
for f in "$work"/loop-*; do
  read -r c n < "$f"
  total=$((total + c)) failed=$((failed + n))
done
rm -rf "$work/runs"
[ "$failed" -eq 0 ] && rm -rf "$work"
echo "$total launches of $program in window mode $mode (scenario $scenario, $parallel at once): $failed failed, $(echo "$end - $start" | bc) s"
[ "$failed" -eq 0 ] || echo "logs in $logs"
[ "$failed" -eq 0 ]
