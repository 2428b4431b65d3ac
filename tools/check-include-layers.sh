#!/usr/bin/env bash
# Fails when a file of src/ includes one of ours from a folder it may not use:
# the folders are layers (common, then platform, then model, then windows,
# then the shell), and within a layer the table below gives what each folder
# may use. A folder missing from the table fails too, so a new one is placed
# on purpose. Since the table is an order, no include can run in a circle.
#
#   tools/check-include-layers.sh [source root, default src]
set -euo pipefail
root=${1:-src}

# folder: the folders of ours it may include (besides itself)
declare -A may=(
  [common]=""
  [platform/files]="common"
  [platform/services]="common platform/files"
  [platform/forms]="common platform/files platform/services"
  [platform/viewer]="common platform/files"
  [platform/qt]="common platform/files platform/services platform/forms platform/viewer"
  [model/app]="common platform/files"
  [model/pricing]="common platform/files"
  [model/plan]="common platform/files"
  [model/takeoff]="common platform/files model/pricing"
  [model/reports]="common platform/files model/pricing model/takeoff"
  [model/project]="common platform/files model/app model/pricing model/plan model/takeoff"
)
models="model/app model/pricing model/plan model/takeoff model/reports model/project"
support="common platform/files platform/services platform/forms platform/viewer $models"
may[windows/support]="$support"
for subsystem in app pricing takeoff reports plan; do
  may[windows/$subsystem]="$support windows/support"
done
may[shell]="$support windows/support windows/app windows/pricing windows/takeoff windows/reports windows/plan platform/qt"

# src-relative path -> its folder in the table, in REPLY (no subshell: the
# check looks at every include of every file)
folder_of() {
  local path=$1 rest
  case $path in
    common/*) REPLY=common ;;
    shell/*) REPLY=shell ;;
    platform/*/* | model/*/* | windows/*/*)
      rest=${path#*/}
      REPLY=${path%%/*}/${rest%%/*}
      ;;
    platform/* | model/* | windows/*) REPLY=$path ;;
    *) REPLY="" ;;
  esac
}

status=0
declare -A skip=() # files whose folder has no place, told once
while IFS= read -r file; do
  rel=${file#"$root"/}
  case $rel in plotikbase/*) continue ;; esac
  folder_of "$rel"
  if [ -z "$REPLY" ] || [ -z "${may[$REPLY]+set}" ]; then
    echo "$rel: its folder has no place in the layers" >&2
    status=1
    skip[$rel]=1
  fi
done < <(find "$root" -name '*.cpp' -o -name '*.h' | sort)

# every include of ours, all files read by one grep
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
while IFS= read -r hit; do
  file=${hit%%:*}
  rel=${file#"$root"/}
  case $rel in plotikbase/*) continue ;; esac
  [ -n "${skip[$rel]+set}" ] && continue
  [[ ${hit#*:} =~ $pattern ]] || continue
  included=${BASH_REMATCH[1]}
  folder_of "$rel"
  from=$REPLY
  folder_of "$included"
  to=$REPLY
  [ -z "$to" ] && continue # not one of ours (a library's header)
  [ "$to" = "$from" ] && continue
  if ! [[ " ${may[$from]} " == *" $to "* ]]; then
    echo "$rel includes $included: $from may not use $to" >&2
    status=1
  fi
done < <(find "$root" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)
exit $status
