#!/bin/bash
# The platform's folders include one another in one direction only:
# declarations (include/) <- window manager (pm/) <- controls/ <- dialog/
# <- shell/, with session windows (sessions/) beside controls and dialogs;
# the host (host/) apart, used by the shell, the session windows and the
# terminal driver (for the signal stack of every thread); display drivers
# (display/) below the window manager; the call trace (trace/) below
# all. The programs' own code includes no platform folder at all. Prints
# every include that goes the other way and fails if there is one.
set -u
root=${1:?usage: check_includes.sh <source folder>}
cd "$root" || exit 2

# Folders that each folder may include (besides its own and the declarations).
declare -A allowed=(
  [trace]=""
  [display]="host trace"
  [resources]=""
  [host]="trace"
  [pm]="display trace"
  [controls]="pm display trace"
  [dialog]="controls pm display resources trace"
  [sessions]="pm display host trace"
  [shell]="sessions dialog controls pm display host trace"
  [launcher]=""
  [start]=""
  [termination]=""
)
layers="trace display resources host pm controls dialog sessions shell testing"

bad=0
for folder in "${!allowed[@]}"; do
  dir=platform/$folder
  [[ $folder == launcher || $folder == start || $folder == termination ]] && dir=$folder
  [[ -d $dir ]] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -n 's/.*#include "\([a-z_]*\)\/.*/\1/p' <<<"${line#*:}")
    [[ -z $target || $target == "$folder" || $target == os2 ]] && continue
    [[ " $layers " == *" $target "* ]] || continue
    [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
    echo "$file: $folder/ includes $target/: ${line#*:}"
    bad=1
  done < <(grep -rn '^#include "' "$dir" --include='*.h' --include='*.cpp' | grep -v '/compiler/')
done
exit $bad
