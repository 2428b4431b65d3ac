#!/usr/bin/env bash
# The plan viewer beside pdftoppm and cp on synthetic ARCH D sheets (a medium
# and a dense one) and plans of 1, 20 and 100 MB, made in a temporary folder
# and removed afterwards:
#   first paint of a page at fit zoom (1280 x 1024 view) vs pdftoppm of the page at that resolution
#   a view at 300 % vs pdftoppm of the whole page at 300 % (288 dpi), time and peak memory
#   saving the plan with one new mark vs cp of the plan
# Usage: tools/bench-plans.sh [build folder, default build]
set -euo pipefail
build="${1:-build}"
tool="$build/tests/bench_plans"
[ -x "$tool" ] || { echo "build first: $tool is missing"; exit 1; }
for t in hyperfine pdftoppm /usr/bin/time; do
  command -v "$t" >/dev/null || { echo "$t is missing: run tools/install-deps.sh"; exit 1; }
done
dir="$(mktemp -d "${TMPDIR:-/tmp}/brevan-plans-XXXXXX")"
trap 'rm -rf "$dir"' EXIT
"$tool" generate "$dir"
ls -l "$dir"

echo "== in-process (Google Benchmark)"
BREVAN_PLANS="$dir" "$tool" --benchmark_min_time=0.5

fit_dpi=$(awk 'BEGIN { a = 1280 / 36; b = 1024 / 24; printf "%.4f", (a < b ? a : b) }')
for sheet in medium dense; do
  f="$dir/$sheet.pdf"
  echo "== $sheet: first paint at fit ($fit_dpi dpi) vs pdftoppm"
  hyperfine -N -w 1 -r 5 "$tool paint $f fit" "pdftoppm -r $fit_dpi -f 1 -l 1 $f $dir/fit"
  echo "== $sheet: view at 300 % vs pdftoppm of the whole page at 288 dpi"
  hyperfine -N -w 1 -r 3 "$tool paint $f 300" "pdftoppm -r 288 -f 1 -l 1 $f $dir/full"
  echo "peak memory (KB): viewer $(/usr/bin/time -f %M "$tool" paint "$f" 300 2>&1 >/dev/null | tail -1)," \
       "pdftoppm $(/usr/bin/time -f %M pdftoppm -r 288 -f 1 -l 1 "$f" "$dir/full" 2>&1 >/dev/null | tail -1)"
done
for mb in 1 20 100; do
  f="$dir/plan-${mb}MB.pdf"
  echo "== ${mb} MB plan: save with one new mark vs cp"
  hyperfine -N -w 1 -r 5 "$tool save $f $dir/marked.pdf" "cp $f $dir/copy.pdf"
done
