#!/usr/bin/env bash
# The notes program built against the installed package, once in a real window under Xvfb:
# the window has the program's title, shows the notes it loaded, and closing it saves them.
#
#   window_run.sh NOTES PROBE WORK
#
# NOTES is the program, PROBE window_probe, WORK a folder for the run (emptied first).
set -u

program=$1
probe=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

fail() {
  echo "FAIL: $*" >&2
  for f in out.txt err.txt xvfb.log; do
    [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }
  done
  exit 1
}

xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# Two notes and a damaged line, which the program skips: saving leaves it out.
printf '*\tShopping\tMilk, eggs\nnot a note\n-\tCall Sam\tabout the party\n' >notes.txt

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/install-deps.sh)"
done
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>display.txt 2>xvfb.log &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s display.txt ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.05
done
[ -s display.txt ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n 1 display.txt)"

"$program" --scale 1 >out.txt 2>err.txt &
program_pid=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Notes$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled Notes appeared"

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
