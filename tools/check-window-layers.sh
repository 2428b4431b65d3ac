#!/usr/bin/env bash
# Fails when one subsystem's window library uses a symbol that another
# subsystem's window library defines, or when window support uses any window:
# the windows reach each other only through windows/support/shell.h.
#
#   tools/check-window-layers.sh <window support .a> <subsystem windows .a>...
set -euo pipefail
nm_tool=${NM:-nm}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
defined() { "$nm_tool" --defined-only "$1" | awk '$2 ~ /^[TWVDRB]$/ {print $3}' | sort -u; }
used() { "$nm_tool" -u "$1" | awk '{print $NF}' | sort -u; }

support=$1
shift
used "$support" >"$tmp/support.used"
status=0
for lib in "$@"; do
  defined "$lib" >"$tmp/$(basename "$lib").defined"
  used "$lib" >"$tmp/$(basename "$lib").used"
done
for lib in "$@"; do
  name=$(basename "$lib")
  found=$(comm -12 "$tmp/support.used" "$tmp/$name.defined" | head -5)
  if [ -n "$found" ]; then
    echo "$(basename "$support") uses $name:" >&2
    echo "$found" | c++filt >&2
    status=1
  fi
  for other in "$@"; do
    [ "$other" = "$lib" ] && continue
    found=$(comm -12 "$tmp/$name.used" "$tmp/$(basename "$other").defined" | head -5)
    if [ -n "$found" ]; then
      echo "$name uses $(basename "$other"):" >&2
      echo "$found" | c++filt >&2
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "window libraries: no window library uses another's"
exit $status
