#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on the .cpp files changed since a
# base commit, and fails on any finding. Headers changed as well are checked
# where a checked file includes them, and through their own .cpp beside them.
#
#   tools/tidy-changed.sh [base|--all] [build folder]
#
# base: the commit to compare with; the working tree's changes count too.
# Without one, the base is where HEAD left origin/main when HEAD is ahead of
# an origin/main, else (a fresh clone of the submission, HEAD on origin/main;
# or no remote) the commit recorded in .ci/tidy-base (tools/tidy-base.sh:
# the main commit the work started from), so that every commit of a
# submission is checked, not only its last; with neither, every file is
# checked. --all checks every file the build compiles.
# The build folder (default build/) holds compile_commands.json
# (CMAKE_EXPORT_COMPILE_COMMANDS, on in CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
base=${1:-}
build=${2:-build}
jobs=${TIDY_JOBS:-3}
tidy=${CLANG_TIDY:-clang-tidy}

if [ -z "$base" ]; then
  # A branch ahead of origin/main: where it left it. On origin/main itself (a
  # fresh clone of the submission, as CI makes) or with no origin/main: the
  # recorded base, so a submission of several commits is checked whole.
  if git rev-parse -q --verify origin/main >/dev/null &&
     [ "$(git merge-base origin/main HEAD)" != "$(git rev-parse HEAD)" ]; then
    base=$(git merge-base origin/main HEAD)
  else
    base=$(tools/tidy-base.sh) || base=--all
  fi
fi
if [ "$base" != --all ] && ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  echo "tidy-changed: no commit $base to compare with" >&2
  exit 2
fi
db="$build/compile_commands.json"
if [ ! -f "$db" ]; then
  echo "tidy-changed: $db missing (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2
  exit 2
fi

if [ "$base" = --all ]; then
  mapfile -t changed < <(git ls-files -- '*.cpp')
  since="in the tree"
else
  # A file only moved (renamed, its includes' paths changed with the move)
  # holds no change of code to check.
  moved_only() { # old path, new path
    diff -q <(git show "$base:$1" | grep -v '^#include "') <(grep -v '^#include "' "$2") >/dev/null
  }
  changed=()
  while IFS=$'\t' read -r status path renamed; do
    if [[ $status == R* ]]; then
      moved_only "$path" "$renamed" && continue
      path=$renamed
    fi
    changed+=("$path")
  done < <(git diff -M --name-status --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
  since="since $(git rev-parse --short "$base")"
fi
files=()
headers=()
for f in "${changed[@]}"; do
  case "$f" in
    *.h)
      headers+=("$f")
      f="${f%.h}.cpp"
      [ -f "$f" ] || continue
      ;;
  esac
  # Only what this build compiles (not the fuzz targets of another build, say).
  grep -qF "\"file\": \"$root/$f\"" "$db" || continue
  case " ${files[*]-} " in *" $f "*) continue ;; esac
  files+=("$f")
done
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy-changed: no compiled .cpp changed $since"
  exit 0
fi

# Findings in the changed headers count; in other headers they belong to the
# change that touches those. Checking the whole tree, all of ours count.
filter='^$'
if [ "$base" = --all ]; then
  filter="^$root/(src|tests)/"
elif [ ${#headers[@]} -gt 0 ]; then
  filter="$(printf '%s|' "${headers[@]}" | sed 's/[.]/\\./g; s/|$//')"
  filter="^$root/($filter)\$"
fi

echo "tidy-changed: ${#files[@]} file(s) $since"
tidy_one() {
  local extra=()
  # clang 14 reads qpdf's headers only as C++17 (as src/CMakeLists.txt builds
  # these files with clang).
  case $1 in
    src/platform/viewer/plan_document.cpp | src/platform/viewer/page_cut.cpp | \
      tests/platform/viewer/plan_annotations_kept_test.cpp) extra=(--extra-arg=-std=c++17) ;;
  esac
  set -o pipefail
  "$tidy" -p "$build" --quiet --warnings-as-errors='*' --header-filter="$filter" "${extra[@]}" "$1" 2>&1 |
    { grep -v '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' || true; }
}
export -f tidy_one
export tidy build filter
status=0
printf '%s\n' "${files[@]}" | xargs -r -P "$jobs" -I{} bash -c 'tidy_one "$1"' _ {} || status=$?
if [ $status -ne 0 ]; then
  echo "tidy-changed: findings above (or clang-tidy failed): fix them or, where a check is wrong here, say why with NOLINT(<check>)" >&2
  exit 1
fi
echo "tidy-changed: clean"
