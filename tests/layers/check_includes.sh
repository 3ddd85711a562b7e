#!/bin/bash
# What the build cannot see of the layers. Each layer is a library linked
# only to the layers beneath it, and the layer checks link it alone
# (cmake/layer_checks.cmake), so a call up a layer fails the build; but a
# use of a higher layer's types, constants or inline code links anyway.
# This finds those by their includes:
# - a platform folder includes only its own headers, the OS/2 declarations
#   and the folders of the layers beneath it (as CMakeLists.txt links them);
# - the programs' own code (launcher/, start/, termination/) includes only
#   the OS/2 declarations, standard headers and its own headers, never a
#   folder of the platform.
# Prints every include that breaks this and fails if there is one.
set -u
root=${1:?usage: check_includes.sh <source folder>}
cd "$root" || exit 2

# The layers each folder may include, besides itself.
declare -A below=(
  [text]=""
  [trace]=""
  [host]="trace"
  [display]="text"
  [display/terminal]="display text host trace"
  [display/x11]="display text"
  [resources]=""
  [pm]="display text trace"
  [controls]="pm display text trace"
  [dialog]="controls resources pm display text trace"
  [sessions]="pm display host text trace"
  [shell]="sessions dialog controls resources pm display display/terminal display/x11 host text trace"
  [testing]="shell sessions dialog controls resources pm display display/terminal display/x11 host text trace"
)
folders="${!below[*]}"

# "file:line:#include <x>" for every include of the platform and the programs.
grep -rnE '^#include [<"]' platform launcher start termination --include='*.h' --include='*.cpp' |
  grep -v '^platform/resources/compiler/' |
  awk -v folders="$folders" -v rules="$(for f in "${!below[@]}"; do echo "$f=${below[$f]}"; done)" '
    BEGIN {
      n = split(folders, list, " ")
      for (i = 1; i <= n; ++i) known[list[i]] = 1
      split(rules, lines, "\n")
      for (i in lines) {
        split(lines[i], kv, "=")
        m = split(kv[2], deps, " ")
        for (j = 1; j <= m; ++j) allowed[kv[1], deps[j]] = 1
      }
      bad = 0
    }
    # The layer a path names: its first folder, or display/terminal or display/x11.
    function layer(path) {
      if (path ~ /^display\/terminal\//) return "display/terminal"
      if (path ~ /^display\/x11\//) return "display/x11"
      sub(/\/.*/, "", path)
      return path
    }
    {
      file = $0; sub(/:.*/, "", file)
      target = $0; sub(/^[^#]*#include [<"]/, "", target); sub(/[>"].*/, "", target)
      if (target !~ /\//) next
      to = layer(target)
      if (!(to in known)) next
      if (file ~ /^platform\//) {
        from = substr(file, 10)
        from = layer(from)
        if (to == from || (from, to) in allowed) next
        print file ": " from "/ includes " to "/: " target
      } else {
        print file ": the programs include no platform folder: " target
      }
      bad = 1
    }
    END { exit bad }'
