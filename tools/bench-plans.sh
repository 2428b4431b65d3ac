#!/usr/bin/env bash
# The plan viewer beside pdftoppm and cp, process against process, on
# synthetic ARCH D sheets (a medium one, a dense one and one of 200,000 line
# segments, and a blank one, all made by bench_plans generate) and plans of 1, 20 and 100 MB, made in a folder on the disk the build is on (not a tmpfs: a save
# that flushes must reach a disk) and removed afterwards. Each figure is
# printed beside its reference and the goal:
#   first paint of a page at fit zoom (1280 x 1024 view) vs pdftoppm of the
#     page at that resolution; CPU time of each    goal <= 0.7x on 4 cores or
#     more, <= 1.0x on fewer (a heavy page is drawn in bands on every core)
#   its peak memory vs pdftoppm's                                goal <= 1.5x
#     and beside it the same less each one's peak on a blank sheet (the
#     libraries and start-up apart: what the drawing costs)      goal <= 1.5x
#   launch to plan pixels (the program's plan view in a window) vs a bare Qt
#     window's start-up plus pdftoppm                            goal <= 1.1x
#   Enter in "Plan Location" to the page's pixels on screen, in the program
#     running ("Online Plans", the plan window maximised on a 1920 x 1080
#     screen, the plan module loaded, five plans opened before), without and
#     with a project open, vs pdftoppm of the page at the view's resolution,
#     each run after one of ours (medians); with the steps on the way
#                                 goal <= 0.7x on 4 cores or more, 1.0x on 2
#   and to the first readable picture there                     goal <= 0.3x
#     ("readable": the first paint that shows the whole part of the page in
#     view at the view's zoom, every pixel of it drawn from the page: the
#     page's image itself, or a heavy page's quick picture, drawn without
#     anti-aliasing, with the bands finished by then in it; bands that
#     cover only part of the view, or the last image at another zoom
#     scaled, do not count)
#   peak memory at fit vs a bare Qt window's plus pdftoppm's     goal <= 1.0x
#     (both also for the 100 MB plan, whose first page is the dense sheet)
#   a view at 300 % vs pdftoppm of the whole page at 288 dpi, time and memory
#   saving one new mark into the marked copy (reopened, appended in place and
#     flushed) vs cp of the plan                goal <= 1.0x, 100 MB <= 2x 1 MB
#     (the 1 MB plan is the dense sheet alone: 1.5 MB)
# and, first, the start-up floor: a process of ours that reads no plan.
# bench_plans loads for each verb only what it needs: a save the plan
# document and qpdf (the program saves from a process running already), a
# paint Qt's core and GUI and Poppler.
# A figure that cannot be measured (a tool failing, a machine too loaded)
# is printed as such and the others go on; the status is then 1.
# The cores are those this script may run on: run it under taskset to
# measure on fewer (taskset -c 0,1 tools/bench-plans.sh).
# Usage: tools/bench-plans.sh [build folder, default build] [runs, default 10]
set -uo pipefail
# awk writes and reads numbers in the C form whatever the locale (mawk would
# write "1,50" under a decimal-comma locale and read that back as 1).
awk() { LC_ALL=C command awk "$@"; }
build="${1:-build}"
runs="${2:-10}"
tool="$build/tests/bench_plans"
window="$build/tests/bench_plan_window"
bare="$build/tests/bench_bare_window"
location="$build/tests/bench_plan_location"
for t in "$tool" "$window" "$bare" "$location"; do
  [ -x "$t" ] || { echo "build first: $t is missing"; exit 1; }
done
for t in hyperfine pdftoppm jq /usr/bin/time; do
  command -v "$t" >/dev/null || { echo "$t is missing: run tools/install-deps.sh"; exit 1; }
done
dir="$(mktemp -d "$build/bench-plans-XXXXXX")"
trap 'rm -rf "$dir"' EXIT
fs="$(stat -f -c %T "$dir")"
if [ "$fs" = tmpfs ] || [ "$fs" = ramfs ]; then
  echo "$dir is on a $fs: put the build folder on a disk"; exit 1
fi
echo "plans in $dir (file system $fs, $(df -P "$dir" | awk 'NR == 2 { print $1 }'))"
"$tool" generate "$dir" || { echo "bench_plans could not write the plans"; exit 1; }
ls -l "$dir"
cores=$(nproc)
whole_goal=$([ "$cores" -ge 4 ] && echo 0.7 || echo 1.0)
failed=0
# the window benchmarks need no screen
export QT_QPA_PLATFORM=offscreen

# hyperfine's means (ms) of its commands, and their user + system CPU (ms)
json="$dir/hyperfine.json"
measure() {
  local r="$1"; shift
  rm -f "$json"
  hyperfine -N -w 1 -r "$r" --export-json "$json" "$@" >/dev/null 2>"$dir/hyperfine.err" || {
    echo "   (hyperfine failed: $(tail -1 "$dir/hyperfine.err"))"
    return 1
  }
}
mean() { [ -f "$json" ] && jq -r ".results[$1].mean * 1000 // empty" "$json"; }
cpu() { [ -f "$json" ] && jq -r ".results[$1] | (.user + .system) * 1000 // empty" "$json"; }
# peak memory (KB) of a command: the median of three runs
peak() {
  for _ in 1 2 3; do /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; done | sort -n | sed -n 2p
}
# kilobytes as whole megabytes (nothing when not measured)
mb() { awk -v k="$1" 'BEGIN { if (k + 0 > 0) printf "%d", k / 1024 }'; }
row() {  # figure, ours, reference, goal (a ratio), unit
  if ! awk -v a="$2" -v b="$3" 'BEGIN { exit !(a + 0 > 0 && b + 0 > 0) }'; then
    printf "%-44s %14s %14s %7s  not measured\n" "$1" "${2:--}" "${3:--}" "-"
    failed=$((failed + 1))
    return
  fi
  awk -v f="$1" -v a="$2" -v b="$3" -v g="$4" -v u="$5" 'BEGIN {
    r = a / b
    printf "%-44s %10.1f %-3s %10.1f %-3s %6.2fx  goal <= %.1fx  %s\n", f, a, u, b, u, r, g, (r <= g ? "met" : "MISSED")
  }'
}
# launch to plan pixels and peak memory at fit of a plan: figure's name, file
launch_and_memory() {
  local name="$1" f="$2"
  measure "$runs" "$window $f" "$bare" "pdftoppm -r $fit_dpi -f 1 -l 1 $f $dir/fit"
  row "$name: launch to plan pixels vs bare+pdftoppm" "$(mean 0)" "$(awk -v a="$(mean 1)" -v b="$(mean 2)" 'BEGIN { if (a > 0 && b > 0) print a + b }')" 1.1 ms
  local m_window m_bare m_text m_pdf
  m_window=$(peak "$window" "$f")
  m_bare=$(peak "$bare")
  m_text=$(peak "$bare" text)
  m_pdf=$(peak pdftoppm -r "$fit_dpi" -f 1 -l 1 "$f" "$dir/fit")
  row "$name: peak memory at fit vs bare+pdftoppm" "$(mb "$m_window")" "$(mb "$((${m_bare:-0} + ${m_pdf:-0}))")" 1.0 MB
  echo "   (bare Qt window $(mb "$m_bare") MB, pdftoppm $(mb "$m_pdf") MB; the bare window writing a line of" \
       "text, as ours writes page numbers: $(mb "$m_text") MB, and ours against it and pdftoppm" \
       "$(awk -v a="$m_window" -v b="$((${m_text:-0} + ${m_pdf:-0}))" 'BEGIN { if (b > 0) printf "%.2fx", a / b }'))"
}
# Enter in "Plan Location" to the plan's pixels in the program running, with
# no project open and with one: figure's name, file, the plan opened
# before each run (another file). bench_plan_location
# runs pdftoppm of the page at the view's resolution after each of its runs
# and prints both medians, and the steps on the way (indented below).
cat >"$dir/screen.json" <<'JSON'
{"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96}]}
JSON
enter_in_plan_location() {
  local name="$1" f="$2" other="$3" project out ours picture ref dpi what
  for project in none project; do
    what="$([ $project = none ] && echo no project || echo a project)"
    out=$(QT_QPA_PLATFORM="offscreen:configfile=$dir/screen.json" "$location" "$f" "$other" "$runs" \
          "$project" -- pdftoppm -r '{dpi}' -f 1 -l 1 "$f" "$dir/enter" 2>"$dir/enter.err") || true
    ours=$(sed -n 's/^result ours=\([0-9.]*\) .*/\1/p' <<<"$out")
    picture=$(sed -n 's/^result .* picture=\([0-9.]*\) .*/\1/p' <<<"$out")
    ref=$(sed -n 's/^result .* reference=\([0-9.]*\) .*/\1/p' <<<"$out")
    dpi=$(sed -n 's/^result .* dpi=\([0-9.]*\)$/\1/p' <<<"$out")
    if [ -z "$ours" ]; then
      row "$name: Enter in Plan Location, $what" "" "" "$whole_goal" ms
      echo "   (bench_plan_location failed on $f: $(grep -v -e plugin -e QStandardPaths "$dir/enter.err" | tail -3 | tr '\n' ' '))"
      continue
    fi
    row "$name: Enter in Plan Location, $what" "$ours" "$ref" "$whole_goal" ms
    row "$name: Enter to a first readable picture, $what" "$picture" "$ref" 0.3 ms
    echo "   (pdftoppm at $dpi dpi beside it; the steps, on $cores cores:)"
    sed -n '/^step/,/^the last paint/p' <<<"$out" | sed 's/^/     /'
  done
}
printf "%-44s %14s %14s %7s\n" "figure" "ours" "reference" "ratio"

# What no save below can go under: a process of ours that starts (the plan
# document and qpdf loaded) and finds no plan to read, beside pdftoppm's and
# cp's (measured again before each save, as the machine's load changes).
nothing="$tool save $dir/none.pdf $dir/none-marked.pdf"  # fails at once: no such plan
measure "$runs" -i "$nothing" "pdftoppm -v" "cp $dir/plan-1MB.pdf $dir/copy.pdf"
floor=$(mean 0)
row "start-up floor: ours reading nothing vs pdftoppm -v" "$floor" "$(mean 1)" 1.0 ms
row "start-up floor vs cp of the 1 MB plan" "$floor" "$(mean 2)" 1.0 ms

fit_dpi=$(awk 'BEGIN { a = 1280 / 36; b = 1024 / 24; printf "%.4f", (a < b ? a : b) }')
# the peak memory of a paint of the blank sheet, ours and pdftoppm's: what
# each pays before any drawing
m_blank_ours=$(peak "$tool" paint "$dir/blank.pdf" fit)
m_blank_ref=$(peak pdftoppm -r "$fit_dpi" -f 1 -l 1 "$dir/blank.pdf" "$dir/fit")
echo "   (peak memory painting the blank sheet at fit: ours $(mb "$m_blank_ours") MB, pdftoppm $(mb "$m_blank_ref") MB)"
for sheet in medium dense lines; do
  f="$dir/$sheet.pdf"
  measure "$runs" "$tool paint $f fit" "pdftoppm -r $fit_dpi -f 1 -l 1 $f $dir/fit"
  row "$sheet: first paint at fit vs pdftoppm" "$(mean 0)" "$(mean 1)" "$whole_goal" ms
  echo "   (on $cores cores; the CPU of each, user + system: $(cpu 0) ms and $(cpu 1) ms)"
  m_ours=$(peak "$tool" paint "$f" fit)
  m_ref=$(peak pdftoppm -r "$fit_dpi" -f 1 -l 1 "$f" "$dir/fit")
  row "$sheet: its peak memory at fit vs pdftoppm" "$(mb "$m_ours")" "$(mb "$m_ref")" 1.5 MB
  # beside it, what the drawing itself costs: each process's peak less its
  # own peak on the blank sheet (libraries, start-up, an empty page)
  row "$sheet: peak memory above a blank sheet's" \
      "$(awk -v a="$m_ours" -v b="$m_blank_ours" 'BEGIN { if (a > 0 && b > 0) { d = (a - b) / 1024; printf "%.1f", (d < 0.1 ? 0.1 : d) } }')" \
      "$(awk -v a="$m_ref" -v b="$m_blank_ref" 'BEGIN { if (a > 0 && b > 0) { d = (a - b) / 1024; printf "%.1f", (d < 0.1 ? 0.1 : d) } }')" 1.5 MB
  launch_and_memory "$sheet" "$f"
  enter_in_plan_location "$sheet" "$f" "$dir/$([ "$sheet" = medium ] && echo dense || echo medium).pdf"
  measure 3 "$tool paint $f 300" "pdftoppm -r 288 -f 1 -l 1 $f $dir/full"
  row "$sheet: view at 300 % vs pdftoppm 288 dpi" "$(mean 0)" "$(mean 1)" 1.0 ms
  row "$sheet: its peak memory" "$(mb "$(peak "$tool" paint "$f" 300)")" \
      "$(mb "$(peak pdftoppm -r 288 -f 1 -l 1 "$f" "$dir/full")")" 1.0 MB
done

# The 100 MB plan (the dense sheet first, then 70-odd more) opened at fit:
# what the plan's size costs the first page shown.
launch_and_memory "100 MB plan" "$dir/plan-100MB.pdf"

declare -A saved
for mb in 1 20 100; do
  f="$dir/plan-${mb}MB.pdf"
  marked="$dir/plan-${mb}MB-Marked.pdf"
  # the first save makes the marked copy; every later one appends to it
  first=$( { /usr/bin/time -f %e "$tool" save "$f" "$marked" >/dev/null; } 2>&1 | tail -1)
  measure "$runs" -i "$nothing"
  floor=$(mean 0)
  measure "$runs" "$tool save $f $marked" "cp $f $dir/copy.pdf"
  saved[$mb]=$(mean 0)
  row "${mb} MB plan: save of one mark vs cp" "$(mean 0)" "$(mean 1)" 1.0 ms
  row "${mb} MB plan: the same less the start-up floor" "$(awk -v a="$(mean 0)" -v f="$floor" 'BEGIN { print a - f }')" "$(mean 1)" 1.0 ms
  echo "   (the first save, which makes the marked copy: $(awk -v s="$first" 'BEGIN { printf "%.1f", s * 1000 }') ms)"
  rm -f "$dir/copy.pdf" "$marked"
done
row "save flat: 100 MB plan vs 1 MB plan" "${saved[100]}" "${saved[1]}" 2.0 ms

echo "== in-process (Google Benchmark)"
BREVAN_PLANS="$dir" "$tool" --benchmark_min_time=0.5 || { echo "(the in-process benchmarks failed)"; failed=$((failed + 1)); }
if [ "$failed" -gt 0 ]; then
  echo "$failed figure(s) not measured"
  exit 1
fi
