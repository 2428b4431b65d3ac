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

folder_of() { # src-relative path -> its folder in the table
  local path=$1
  case $path in
    common/*) echo common ;;
    shell/*) echo shell ;;
    platform/* | model/* | windows/*) echo "$path" | cut -d/ -f1-2 ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  rel=${file#"$root"/}
  from=$(folder_of "$rel")
  case $rel in plotikbase/*) continue ;; esac
  if [ -z "$from" ] || [ -z "${may[$from]+set}" ]; then
    echo "$rel: its folder has no place in the layers" >&2
    status=1
    continue
  fi
  while IFS= read -r included; do
    to=$(folder_of "$included")
    [ -z "$to" ] && continue # not one of ours (a library's header)
    [ "$to" = "$from" ] && continue
    if ! [[ " ${may[$from]} " == *" $to "* ]]; then
      echo "$rel includes $included: $from may not use $to" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$root" -name '*.cpp' -o -name '*.h' | sort)
exit $status
