#!/usr/bin/env bash
# The notes program built against the installed package, once in a real window under Xvfb:
# the window has the program's title, shows the notes it loaded, and closing it saves them.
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

# Two notes and a damaged line, which the program skips: saving leaves it out.
printf '*\tShopping\tMilk, eggs\nnot a note\n-\tCall Sam\tabout the party\n' >notes.txt

need_tools Xvfb xdotool || fail "$xvfb_problem (scripts/install-deps.sh)"
start_xvfb . 1024x768x24 || fail "$xvfb_problem"

"$program" --scale 1 >out.txt 2>err.txt &
program_pid=$!
wait_for_window Notes "$program_pid" || fail "$xvfb_problem"

# The pinned note first and selected, the other below it.
"$probe" expect "$window" 1 278 50 1 278 65 7 0 470 7 || fail "the window does not show the notes"
"$probe" close "$window"
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "closing the window ended the program with status $status"
expected=$(printf '*\tShopping\tMilk, eggs\n-\tCall Sam\tabout the party')
[ "$(cat notes.txt)" = "$expected" ] || fail "closing the window did not save the notes: $(cat notes.txt)"
echo "the window showed the notes, and closing it saved them"
