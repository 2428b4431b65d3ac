#!/usr/bin/env bash
# The reports of a large synthetic project (rooms of eight lines, 200 areas
# of ten rows, 150 systems of four materials) beside the time to read the
# same files with cat: the recap at 250, 500 and 1,000 rooms, the office
# copy at 250, 1,000 and 4,000 rooms (with the heap it holds), then every
# other report, and the refresh after one takeoff entry, at 1,000 rooms.
# Then the report window on the real widgets (offscreen), from the command
# to the end of the list's paint, at 1,000 and 4,000 rooms: the office and
# field copies shown, a takeoff entry with the office copy shown, and the
# heap held once the office copy shows, each beside cat, its goal and its
# figure before the lists drew only the rows in sight; the first show of
# each copy after the project opens; and a list entry of 100 MB in each file
# a list shows it from, and in the markups file, beside cat of such a file.
#
#   tools/bench-reports.sh [build folder]      (default: build)
set -euo pipefail
# awk writes and reads numbers in the C form whatever the locale (mawk would
# write "1,50" under a decimal-comma locale and read that back as 1).
awk() { LC_ALL=C command awk "$@"; }
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_reports bench_report_window >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export BREVAN_BENCH_DIR=$data

# The recap, by Google Benchmark (it writes the projects first).
# (The room entry's refresh carries a counter of its own, the save's time:
# the CSV report wants every run of one report to carry the same counters, so
# it runs on its own.)
csv=$("$build/tests/bench_reports" --benchmark_format=csv --benchmark_repetitions=5 \
      --benchmark_report_aggregates_only=true --benchmark_filter=-RefreshAfterARoomEntry 2>/dev/null)
rooms_csv=$("$build/tests/bench_reports" --benchmark_format=csv --benchmark_repetitions=5 \
      --benchmark_report_aggregates_only=true --benchmark_filter=RefreshAfterARoomEntry 2>/dev/null)

# cat of every file of the project, the median of 15 runs, in ms.
cat_ms() {
    local folder=$1 list runs=() i start end
    list=$(mktemp)
    find "$folder" -type f -print0 >"$list"
    xargs -0 cat <"$list" >/dev/null  # into the page cache, as the recap has them
    for i in $(seq 15); do
        start=$(date +%s%N)
        xargs -0 cat <"$list" >/dev/null
        end=$(date +%s%N)
        runs+=($(( end - start )))
    done
    rm -f "$list"
    printf '%s\n' "${runs[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.2f", a[int((NR + 1) / 2)] / 1e6 }'
}

printf '%-7s %7s %11s %11s %9s\n' rooms files "recap ms" "cat ms" "recap/cat"
for rooms in 250 500 1000; do
    folder="$data/rooms-$rooms"
    recap=$(printf '%s\n' "$csv" | awk -F, -v name="\"Recap/${rooms}_median\"" \
        '$1 == name { printf "%.2f", $3 }')
    files=$(find "$folder" -type f | wc -l)
    floor=$(cat_ms "$folder")
    printf '%-7s %7s %11s %11s %9s\n' "$rooms" "$files" "$recap" "$floor" \
        "$(awk -v a="$recap" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')"
done
echo
# The office copy beside two floors: cat of the files, and the program
# itself opening and reading each file whole (ReadFiles).
median() {
    printf '%s\n' "$csv" | awk -F, -v name="\"$1_median\"" '$1 == name { printf "%.2f", $3 }'
}
printf '%-7s %7s %10s %8s %8s %10s %10s %8s\n' rooms files "office ms" "cat ms" "read ms" "x cat" "x read" "held MB"
for rooms in 250 1000 4000; do
    folder="$data/rooms-$rooms"
    office=$(median "OfficeCopy/$rooms")
    read=$(median "ReadFiles/$rooms")
    held=$(printf '%s\n' "$csv" | awk -F, -v name="\"OfficeCopy/${rooms}_median\"" '
        NR == 1 { for (i = 1; i <= NF; i++) if ($i == "\"held_MB\"" || $i == "held_MB") h = i }
        $1 == name && h { printf "%.1f", $h }')
    files=$(find "$folder" -type f | wc -l)
    floor=$(cat_ms "$folder")
    printf '%-7s %7s %10s %8s %8s %10s %10s %8s\n' "$rooms" "$files" "$office" "$floor" "$read" \
        "$(awk -v a="$office" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')" \
        "$(awk -v a="$office" -v b="$read" 'BEGIN { printf "%.2fx", a / b }')" "$held"
done
echo
floor=$(cat_ms "$data/rooms-1000")
printf '%-28s %11s %11s %9s\n' "at 1,000 rooms" "ms" "cat ms" "x cat"
for name in Quantities BreakDown BillOfMaterials RefreshAfterATakeoffEntry; do
    ms=$(printf '%s\n' "$csv" | awk -F, -v name="\"${name}_median\"" '$1 == name { printf "%.2f", $3 }')
    printf '%-28s %11s %11s %9s\n' "$name" "$ms" "$floor" \
        "$(awk -v a="$ms" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')"
done
echo "goal: each at most 3x cat; the recap's time growing in step with the rooms"
echo
# One Enter in the room finish schedule with the recap shown: the save of the
# room, then the recap rebuilt (goal: below 50 ms at 4,000 rooms, the file on
# disk within 10 ms).
printf '%-28s %11s %11s\n' "a room entry, rooms" "refresh ms" "save ms"
for rooms in 1000 4000; do
    printf '%s\n' "$rooms_csv" | awk -F, -v name="\"RefreshAfterARoomEntry/${rooms}_median\"" -v r="$rooms" '
        NR == 1 { for (i = 1; i <= NF; i++) if ($i == "\"save_ms\"" || $i == "save_ms") k = i }
        $1 == name { printf "%-28s %11.2f %11.2f\n", r, $3, (k ? $k : 0) }'
done
echo "goal: the refresh below 50 ms at 4,000 rooms, the save within 10 ms"
echo

# The report window on the real widgets: the program's own paint, the median
# of 5 runs after a first one (which also makes the report window); "cpu" is
# the processor time the program took. "before" is the same bench at commit
# 02a2f1d, when a list made one widget item a line (the heap held: the heap
# in use once the office copy shows, less the heap before it).
export QT_QPA_PLATFORM=offscreen
before_ms() {  # figure rooms
    case "$1/$2" in
        office/1000) echo 705.97 ;; field/1000) echo 590.72 ;; entry/1000) echo 694.35 ;; held/1000) echo 41.6 ;;
        office/4000) echo 3985.92 ;; field/4000) echo 3061.19 ;; entry/4000) echo 3425.11 ;; held/4000) echo 130.9 ;;
    esac
}
printf '%-40s %9s %9s %9s %9s %10s %9s\n' "report window, rooms" "ms" "first ms" "cpu ms" "cat ms" "before ms" "goal ms"
for rooms in 1000 4000; do
    out=$("$build/tests/bench_report_window" "$data/rooms-$rooms" 5 2>/dev/null)
    floor=$(cat_ms "$data/rooms-$rooms")
    for figure in office field entry; do
        case $figure in
            office) what="office copy shown"; goal=200 ;;
            field) what="field copy shown"; goal=200 ;;
            entry) what="takeoff entry, office copy shown"; goal=100 ;;
        esac
        printf '%s\n' "$out" | awk -v f="$figure" -v w="$what, $rooms" -v c="$floor" -v b="$(before_ms "$figure" "$rooms")" \
            -v g="$goal" '$1 == f { printf "%-40s %9.1f %9.1f %9.1f %9s %10.1f %9d %s\n", w, $3, $2, $4, c, b, g,
                                   ($3 <= g ? "met" : "MISSED") }'
    done
    printf '%s\n' "$out" | awk -v r="$rooms" -v b="$(before_ms held "$rooms")" '$1 == "held" {
        printf "%-40s %9.1f MB (before %.1f MB, %.0f%% of it)\n", "heap held, office copy shown, " r, $2 - $3, b,
               100 * ($2 - $3) / b }'
done
echo "goal: the copies shown within 200 ms, a takeoff entry with the office copy shown within 100 ms (4,000 rooms)"
echo

# The first show of each copy after the project opens (the report window made
# then too), each in a process of its own: the median of 3 runs.
printf '%-40s %9s %9s %9s %9s\n' "first show after the open, rooms" "ms" "cpu ms" "cat ms" "goal ms"
for rooms in 1000 4000; do
    floor=$(cat_ms "$data/rooms-$rooms")
    for copy in office field; do
        runs=()
        for i in 1 2 3; do
            runs+=("$("$build/tests/bench_report_window" --first "$copy" "$data/rooms-$rooms" 2>/dev/null |
                awk '$1 == "first" { print $3, $4 }')")
        done
        printf '%s\n' "${runs[@]}" | sort -n | awk -v w="$copy copy first shown, $rooms" -v c="$floor" '
            { ms[NR] = $1; cpu[NR] = $2 }
            END { m = ms[2]; printf "%-40s %9.1f %9.1f %9s %9d %s\n", w, m, cpu[2], c, 200,
                  (m <= 200 ? "met" : "MISSED") }'
    done
done
echo "goal: either copy first shown within 200 ms of its command"
echo

# A list entry of 100 MB, one line without a line end, in each file a list
# shows it from, and in the project's "Markups.brevan" (its one line fills the
# twelve rate boxes of Pricing > Markups); from the command that shows it to
# its window's paint, and the memory the program took for it (peak less its
# memory before), beside cat of a file of that size in the same run. The
# markups took 29 to 54 s and 3,817 MB (36x) before the rates shared one text
# and the boxes showed a long one cut.
long_file=$(mktemp "$data/cat-XXXXXX")
head -c 104857600 /dev/zero | tr '\0' x >"$long_file"
cat_long=$(for i in 1 2 3; do
    start=$(date +%s%N); cat "$long_file" >/dev/null; end=$(date +%s%N); echo $(( end - start ))
done | sort -n | awk 'NR == 2 { printf "%.1f", $1 / 1e6 }')
rm -f "$long_file"
printf '%-40s %9s %9s %12s %9s\n' "a 100 MB entry in" "ms" "cat ms" "memory MB" "x size"
for file in jobs descriptions areas area-rows markups; do
    case $file in
        jobs) what="Jobs.lst (project list)" ;;
        descriptions) what="Descriptions.brevan (takeoff)" ;;
        areas) what="ATOs/Areas.brevan (takeoff)" ;;
        area-rows) what="ATOs/<area>.ato (the area's rows)" ;;
        markups) what="Markups.brevan (the markups)" ;;
    esac
    folder=$(mktemp -d "$data/long-XXXXXX")
    "$build/tests/bench_report_window" --long-entry "$file" "$folder" 2>/dev/null |
        awk -v w="$what" -v c="$cat_long" '$1 == "long" { m = $4 - $5
            printf "%-40s %9.1f %9s %12.1f %8.2fx %s\n", w, $3, c, m, m / 104.9,
                   ($3 <= 2000 && m / 104.9 < 2 ? "met" : "MISSED") }'
    rm -rf "$folder"
done
echo "goal: the window answers within 2 s, and takes less memory than twice the file (2x)"
