#!/usr/bin/env bash
# Start-up to the first window, process against process: the program
# (bench_startup: main.cpp's start-up, ended at the first paint of a window)
# beside a bare Qt window app built with the same flags (bench_bare_window,
# ended at its first paint), on the offscreen platform:
#   an empty data folder                                      goal <= 1.1x
#   1,000 projects in the project list                        goal <= 1.1x
# and, for the record, the "Online Plans" mode, whose first window is the
# plan window showing the empty plan (its plan module loaded at start-up).
# A second reference is the bare window writing one line of text: the first
# text a window shows makes Qt read the fonts, which the bare window skips.
# Each case gets a program folder of its own (the executable, Blank.pdf,
# Docs, the plan module and "Settings.brevan") and a home folder, in a
# temporary folder removed afterwards.
# Usage: tools/bench-startup.sh [build folder, default build] [runs, default 30]
set -euo pipefail
# awk writes and reads numbers in the C form whatever the locale (mawk would
# write "1,50" under a decimal-comma locale and read that back as 1).
awk() { LC_ALL=C command awk "$@"; }
build="${1:-build}"
runs="${2:-30}"
ours="$build/tests/bench_startup"
bare="$build/tests/bench_bare_window"
for t in "$ours" "$bare" "$build/Brevan/brevan-plans.so"; do
  [ -x "$t" ] || [ -f "$t" ] || { echo "build first: $t is missing"; exit 1; }
done
for t in python3; do
  command -v "$t" >/dev/null || { echo "$t is missing: run tools/install-deps.sh"; exit 1; }
done
dir="$(mktemp -d "${TMPDIR:-/tmp}/brevan-startup-XXXXXX")"
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen

# case name, window mode ("" for no settings file), projects in the list
setup() {
  local name="$1" mode="$2" projects="$3"
  local prog="$dir/$name/Program" home="$dir/$name/home"
  mkdir -p "$prog" "$home"
  cp "$ours" "$build/Brevan/Blank.pdf" "$build/Brevan/brevan-plans.so" "$prog/"
  cp -r "$build/Brevan/Docs" "$prog/"
  if [ -n "$mode" ]; then
    local data="$home/Brevan/"
    mkdir -p "$data/Projects" "$data/Systems" "$data/Plans"
    printf '07\r\nPat\r\nAcme\r\n555\r\n%s\r\n000000255\r\n3\r\n%s\r\n 1 \r\n3\r\n' "$data" "$mode" >"$prog/Settings.brevan"
    awk -v n="$projects" 'BEGIN { for (i = 1; i <= n; i++) printf "00-26%05d   Project number %d\r\n", i, i }' >"$data/Jobs.lst"
    awk -v n="$projects" -v d="$data/Projects" 'BEGIN { for (i = 1; i <= n; i++) printf "%s/00-26%05d\n", d, i }' | xargs -r mkdir -p
  fi
  # the first run makes what a first start-up makes (data folders, numbering)
  HOME="$home" "$prog/bench_startup" >/dev/null 2>&1
}
setup empty "" 0
setup thousand 1 1000
setup plans 2 0

# The commands run in turns (ours, the bare window, the bare window with a
# line), so that a change in the machine's load meets all three alike; each
# figure is the median of its runs (ms).
times() {  # runs, then the three commands; prints three medians
  python3 - "$@" <<'PY'
import os, statistics, subprocess, sys, time
runs = int(sys.argv[1]); cmds = [c.split() for c in sys.argv[2:]]
for c in cmds:
    for _ in range(3): subprocess.run(c, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
spent = [[] for _ in cmds]
for _ in range(runs):
    for i, c in enumerate(cmds):
        t = time.perf_counter()
        subprocess.run(c, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        spent[i].append((time.perf_counter() - t) * 1000)
print(" ".join("%.2f" % statistics.median(s) for s in spent))
PY
}
row() {  # figure, ours, reference, goal (a ratio or -), unit
  awk -v f="$1" -v a="$2" -v b="$3" -v g="$4" -v u="$5" 'BEGIN {
    r = a / b
    printf "%-52s %8.1f %-2s %8.1f %-2s %6.2fx", f, a, u, b, u, r
    if (g != "-") printf "  goal <= %.1fx  %s", g, (r <= g ? "met" : "MISSED")
    printf "\n"
  }'
}
printf "%-52s %11s %11s %7s\n" "figure" "ours" "bare Qt" "ratio"
for c in empty thousand plans; do
  read -r ours_ms bare_ms text_ms < <(times "$runs" "env HOME=$dir/$c/home $dir/$c/Program/bench_startup" \
    "env HOME=$dir/$c/home $bare" "env HOME=$dir/$c/home $bare text")
  case $c in
    empty) label="start-up to the first window, empty data folder"; goal=1.1 ;;
    thousand) label="start-up to the first window, 1,000 projects"; goal=1.1 ;;
    plans) label="Online Plans: start-up to the plan window"; goal=- ;;
  esac
  row "$label" "$ours_ms" "$bare_ms" "$goal" ms
  row "   the same vs the bare window writing a line" "$ours_ms" "$text_ms" - ms
done
