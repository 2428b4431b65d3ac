#!/usr/bin/env bash
# Runs a fuzz target once on each input of its seed corpus (and on extra
# inputs given after it) from an empty working folder, with an empty home
# folder and temporary folder of its own, and fails when anything appears
# outside the target's scratch folder: in the working folder, the home
# folder, the temporary folder (beyond the scratch folder, which the target
# removes when it ends) or at the root of the file system.
#   scratch_check.sh <target executable> <corpus folder> [input...]
set -uo pipefail
target=$1
corpus=$2
shift 2
run=$(mktemp -d "${TMPDIR:-/tmp}/brevan-scratch-check.XXXXXX")
trap 'rm -rf "$run"' EXIT
mkdir "$run/work" "$run/home" "$run/tmp"
root_before=$(ls -A /)
inputs=("$corpus"/* "$@")
(cd "$run/work" && HOME="$run/home" TMPDIR="$run/tmp" ASAN_OPTIONS=detect_leaks=0 "$target" "${inputs[@]}") \
  >"$run/log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  tail -n 30 "$run/log"
  echo "$(basename "$target") failed on its seeds (status $status)"
  exit 1
fi
bad=0
for folder in work home tmp; do
  left=$(ls -A "$run/$folder")
  if [ -n "$left" ]; then
    echo "$(basename "$target") left in its $folder folder:" $left
    bad=1
  fi
done
root_after=$(ls -A /)
if [ "$root_before" != "$root_after" ]; then
  echo "$(basename "$target") changed the root of the file system:"
  diff <(echo "$root_before") <(echo "$root_after")
  bad=1
fi
exit $bad
