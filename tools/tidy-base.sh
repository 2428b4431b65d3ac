#!/usr/bin/env bash
# The commit that clang-tidy checks a submission against (tools/tidy-changed.sh
# checks every .cpp file changed since it). CI runs on a fresh clone without
# a remote, so it cannot ask where the branch left main; each branch records
# that commit in .ci/tidy-base when its work starts.
#
#   tools/tidy-base.sh                   prints the base
#   tools/tidy-base.sh --record [commit] records commit (default: where HEAD
#                                        left main) and commits .ci/tidy-base
#
# Branches merged one after the other each bring their line: the file is
# merged by keeping every line (merge=union in .gitattributes), and the base
# is the newest recorded commit that HEAD contains (of two apart, where they
# meet). A stale base, older than the branch's start, only checks more files.
# Fails when no recorded commit is in HEAD's history.
set -euo pipefail
cd "$(dirname "$0")/.."
file=.ci/tidy-base

if [ "${1:-}" = --record ]; then
  commit=${2:-}
  if [ -z "$commit" ]; then
    git rev-parse -q --verify main >/dev/null || {
      echo "tidy-base: no branch main here; name the commit the work started from" >&2
      exit 2
    }
    commit=$(git merge-base main HEAD)
  fi
  commit=$(git rev-parse --verify "$commit^{commit}")
  {
    echo "# The main commit this branch's work started from: CI runs clang-tidy on every"
    echo "# .cpp file changed since (tools/tidy-base.sh, tools/tidy-changed.sh)."
    echo "$commit"
  } >"$file"
  git add "$file"
  git commit -q -m "Tidy base: $(git rev-parse --short "$commit"), where this work left main" -- "$file"
  echo "tidy-base: recorded $(git rev-parse --short "$commit")"
  exit 0
fi

[ -f "$file" ] || { echo "tidy-base: $file missing" >&2; exit 1; }
best=
while read -r line; do
  commit=${line%%#*}
  commit=${commit//[[:space:]]/}
  [ -n "$commit" ] || continue
  git rev-parse -q --verify "$commit^{commit}" >/dev/null || continue
  git merge-base --is-ancestor "$commit" HEAD || continue
  if [ -z "$best" ] || git merge-base --is-ancestor "$best" "$commit"; then
    best=$commit
  elif ! git merge-base --is-ancestor "$commit" "$best"; then
    best=$(git merge-base "$best" "$commit")
  fi
done <"$file"
[ -n "$best" ] || { echo "tidy-base: no commit of $file is in HEAD's history" >&2; exit 1; }
echo "$best"
