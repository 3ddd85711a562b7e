#!/usr/bin/env bash
# vi edits a file through a windowed text session, as a user would run it:
# started in an "OS/2 Window" on a new file in a folder of its own, lines
# inserted, saved with :wq. The file on disk holds exactly those lines, and
# quintrel reports the end with code 0. Then view, started by its drive-
# letter path, opens the saved file read-only: it must see its own name.
#
# Usage: test_session_vi.sh PROGRAM

source "$(dirname "$0")/lib.sh"
program=${1:?usage: test_session_vi.sh PROGRAM}
vi=$(command -v vi) || e2e_fail "no vi on this machine (Debian: apt-get install vim-tiny)"

# The edited folder, and a home of its own: no vimrc, no viminfo, no swap
# file of an earlier run.
work="$E2E_DIR/edit"
mkdir -p "$work/home"
file="$work/notes.txt"

e2e_start "$program" HOME="$work/home"
e2e_wait_for "QUINTREL"

e2e_step "vi starts on a new file in an OS/2 Window"
e2e_run "$vi" "$file" "OS/2 Window" Yes
# The session's window covers the dialog (whose Parameters field shows the
# file's name too); vi's status line names the new file.
e2e_wait_gone "QUINTREL"
e2e_wait_for "notes.txt"

e2e_step "lines typed in insert mode show in the window"
e2e_type "i"
e2e_type "first line"
e2e_keys Enter
e2e_type "second: 'quoted' \"text\" \$HOME"
e2e_keys Enter
e2e_type "third"
e2e_wait_for "third"
e2e_expect_text "second: 'quoted' \"text\" \$HOME"
# Should the colon follow within the escape delay, the launcher takes
# Escape and colon as Alt+colon, which reaches vi as the same two bytes.
e2e_keys Escape

e2e_step ":wq saves the file and ends vi"
e2e_type ":wq"
e2e_keys Enter
e2e_expect_report 0
e2e_wait_for "QUINTREL"
e2e_expect_no_text "first line"
[ -f "$file" ] || e2e_fail "vi saved no file at $file"
expected=$(printf '%s\n' "first line" "second: 'quoted' \"text\" \$HOME" "third")
actual=$(cat "$file"; echo x)
[ "${actual%x}" = "$expected"$'\n' ] ||
  e2e_fail "the saved file differs: $(od -c "$file" | head -20)"

e2e_step "view, started as C:\\...\\view, opens the file read-only"
view=$(command -v view) || e2e_fail "no view on this machine (Debian: apt-get install vim-tiny)"
e2e_run "C:${view//\//\\}" "$file" "OS/2 Window" Yes
e2e_wait_gone "QUINTREL"
e2e_wait_for "readonly"
e2e_type ":w"
e2e_keys Enter
e2e_wait_for "E45"
e2e_type ":q!"
e2e_keys Enter
e2e_expect_report 0
e2e_wait_for "QUINTREL"
[ "$(cat "$file")" = "$(printf '%s\n' "first line" "second: 'quoted' \"text\" \$HOME" "third")" ] ||
  e2e_fail "view changed the file"

e2e_step "Exit ends the launcher cleanly"
e2e_keys M-e
e2e_expect_exit 0
e2e_expect_terminal_restored

e2e_pass "test_session_vi"
