#!/usr/bin/env bash
# The notes program built against the installed package in a real window under Xvfb: the
# window has the program's title, shows the notes it loaded, and closing it saves a change.
# Then two at once on one file: a second run, headless, saves a note while the window's run
# is open; the window's change, saved as it is closed, would lose that note, so the save is
# refused, said, and ends with status 1.
#
#   window_run.sh NOTES PROBE WORK
#
# NOTES is the program, PROBE window_probe, WORK a folder for the run (emptied first).
set -u
source "$(cd "$(dirname "$0")" && pwd)/../support/xvfb.sh"
source "$(cd "$(dirname "$0")" && pwd)/../support/run_folder.sh"

program=$1
probe=$2
work=$3
enter_run_folder "$work" || exit 1
fail_logs+=(xvfb.log)

program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

printf '*\tShopping\tMilk, eggs\n-\tCall Sam\tabout the party\n' >notes.txt
printf 'wait 10\nkey Insert\nwait 6\ntype Milk\nwait 20\nkey Enter\nwait 10\nkey Alt-X\nwait 10\n' \
  >add.script

need_tools Xvfb xdotool || fail "$xvfb_problem (scripts/install-deps.sh)"
start_xvfb . 1024x768x24 || fail "$xvfb_problem"

# Starts the program in a window and waits for it.
open_window() {
  "$program" --scale 1 >out.txt 2>err.txt &
  program_pid=$!
  wait_for_window Notes "$program_pid" || fail "$xvfb_problem"
}

# Deletes the selected note as a person does: the Delete key, and Enter on the question.
delete_note() {
  xdotool windowfocus --sync "$window"
  xdotool key --delay 60 Delete
  "$probe" expect "$window" 1 300 240 7 || fail "Delete does not ask"
  xdotool key --delay 60 Return
}

# Closes the window, as its close button does, and waits for the program's end.
close_window() {
  "$probe" close "$window"
  wait "$program_pid"
  status=$?
  program_pid=""
}

open_window
# The pinned note first and selected, the other below it.
"$probe" expect "$window" 1 278 50 1 278 65 7 0 470 7 || fail "the window does not show the notes"
delete_note
"$probe" expect "$window" 1 278 50 1 278 65 3 || fail "the first note was not deleted"
close_window
[ "$status" -eq 0 ] || fail "closing the window ended the program with status $status"
expected=$(printf -- '-\tCall Sam\tabout the party')
[ "$(cat notes.txt)" = "$expected" ] || fail "closing the window did not save the notes: $(cat notes.txt)"

open_window
"$probe" expect "$window" 1 278 50 1 278 65 3 || fail "the window does not show the saved note"
"$program" --script add.script >second.txt 2>&1 || fail "the second run failed: $(cat second.txt)"
grep -q "2 notes saved in notes.txt" second.txt || fail "the second run says: $(cat second.txt)"
delete_note
"$probe" expect "$window" 1 278 50 3 || fail "the note was not deleted"
close_window
[ "$status" -eq 1 ] || fail "a save refused ended the program with status $status"
said="The notes could not be saved in notes.txt: another program has changed it since it was read."
grep -qF "$said" err.txt || fail "the refused save is not said"
expected=$(printf -- '-\tCall Sam\tabout the party\n-\tMilk\t')
[ "$(cat notes.txt)" = "$expected" ] || fail "the second run's note was lost: $(cat notes.txt)"
[ "$(ls -A | grep -c '^\.notes')" -eq 0 ] || fail "a temporary file was left: $(ls -A)"
echo "the window showed the notes, closing it saved a change, and never over another run's save"
