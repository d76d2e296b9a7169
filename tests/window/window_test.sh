#!/usr/bin/env bash
# The demo in a real window: a private X server (Xvfb), input sent by xdotool as a person's
# would be, and the window's pixels read back by window_probe.
#
#   window_test.sh CASE DEMO PROBE WORK
#
# CASE is one of: launch1, launch2, about, altx, close, sigterm, sigint, record, nodisplay.
# DEMO is tesseral-demo, PROBE window_probe, WORK a folder for the run (emptied first).
set -u
set -m  # background jobs keep the default handling of SIGINT, as from a terminal

case_name=$1
demo=$2
probe=$3
work=$4

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

fail() {
  echo "FAIL ($case_name): $*" >&2
  for f in out.txt err.txt; do
    [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }
  done
  exit 1
}

completed="Test of TESSERAL.QLB completed"

xvfb_pid=""
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# Starts a private X server on a display number it picks itself, so tests can run side by
# side; waits until it is ready.
start_x() {
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 ||
      fail "$tool is not installed: the window tests need Xvfb and xdotool" \
        "(scripts/install-deps.sh installs them; make test runs it)"
  done
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>display.txt 2>xvfb.log &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s display.txt ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat xvfb.log)"
    sleep 0.05
  done
  [ -s display.txt ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n 1 display.txt)"
}

# Starts the demo in a window with the given options and waits for the window.
scale=1
window=""
start_demo() {
  "$demo" "$@" >out.txt 2>err.txt &
  demo_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^TESSERAL$' | head -n 1)
  [ -n "$window" ] || fail "no window titled TESSERAL appeared"
}

# Waits until every listed frame pixel "X Y C" shows its colour.
expect_pixels() {
  "$probe" expect "$window" "$scale" "$@" || fail "the window does not show what it should"
}

# Moves the desktop pointer to frame pixel (X, Y) of the window at once.
px=0
py=0
point_at() {
  px=$1
  py=$2
  xdotool mousemove --window "$window" $((px * scale)) $((py * scale))
}

# Moves the pointer to (X, Y) as a hand would, in steps the mouse driver passes on whole:
# it clamps its pointer at 0, so it takes at most 64 pixels a poll to the left and up.
glide_to() {
  local step
  while [ "$px" -ne "$1" ] || [ "$py" -ne "$2" ]; do
    step=$(($1 - px))
    [ $step -gt 30 ] && step=30
    [ $step -lt -30 ] && step=-30
    local nx=$((px + step))
    step=$(($2 - py))
    [ $step -gt 30 ] && step=30
    [ $step -lt -30 ] && step=-30
    point_at $nx $((py + step))
    sleep 0.02
  done
  sleep 0.05
}

# Brings the toolkit's cursor under the desktop pointer: the pointer goes to the frame's
# bottom-right corner, then glides to its top-left one, where the cursor stops too.
home_pointer() {
  point_at 639 479
  sleep 0.05
  glide_to 0 0
  expect_pixels 0 0 8 1 1 15  # the arrow's corner and its white inner line
}

click_at() {
  glide_to "$1" "$2"
  expect_pixels "$1" "$2" 8  # the cursor has arrived before the button goes down
  xdotool click 1
}

keys() {
  xdotool windowfocus --sync "$window"
  xdotool key --delay 60 "$@"
}

# Waits for the demo to end; fails unless it ended with status 0 and the two report lines.
expect_clean_exit() {
  local status
  for _ in $(seq 200); do
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$demo_pid" 2>/dev/null && fail "the demo did not end"
  wait "$demo_pid"
  status=$?
  demo_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status, wanted 0"
  [ "$(sed -n 1p out.txt)" = "$completed" ] || fail "no completion line"
  sed -n 2p out.txt | grep -Eq '^   vpos [ -][0-9]+ +hpos [ -][0-9]+ lButton [ -][0-9]+ rButton [ -][0-9]+ buttons [ -][0-9]+ $' ||
    fail "no report line"
  [ "$(wc -l <out.txt)" -eq 2 ] || fail "more than the two report lines on standard output"
}

launch_screen_pixels=(
  120 160 8 121 161 15 122 161 14  # the arrow cursor where the program put it
  505 16 8 550 15 4 600 12 9       # the faces of Spin, About and eXit
  607 4 13                         # eXit's label
  545 1 15                         # About's raised edge
  5 14 0 12 14 1 19 19 6 19 24 10 26 29 15  # cells of the colour grid
  14 456 10                        # the shift state "0"
  320 240 0 639 479 0
)

case "$case_name" in
  launch1 | launch2)
    scale=${case_name#launch}
    start_x
    start_demo --scale "$scale"
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
    [ "$size" = "$((640 * scale))x$((480 * scale))" ] || fail "window is $size at scale $scale"
    expect_pixels "${launch_screen_pixels[@]}"
    "$probe" close "$window"
    expect_clean_exit
    ;;
  about)
    scale=2
    start_x
    start_demo --scale 2
    expect_pixels "${launch_screen_pixels[@]}"
    home_pointer
    click_at 569 9
    # The help panel, the text box's title bar and the About button pressed.
    expect_pixels 303 53 8 300 52 8 8 103 11 545 1 7
    keys Escape
    expect_pixels 303 53 0 8 103 0 545 1 15
    keys alt+x
    expect_clean_exit
    ;;
  altx)
    start_x
    start_demo --scale 1
    expect_pixels "${launch_screen_pixels[@]}"
    keys alt+x
    expect_clean_exit
    ;;
  close)
    # Without --scale: the largest scale that fits the 1600x1200 desktop is 2.
    scale=2
    start_x
    start_demo
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
    [ "$size" = "1280x960" ] || fail "window is $size, wanted the starting scale 2"
    expect_pixels "${launch_screen_pixels[@]}"
    "$probe" close "$window"
    expect_clean_exit
    ;;
  sigterm | sigint)
    start_x
    start_demo --scale 1
    expect_pixels "${launch_screen_pixels[@]}"
    kill "-${case_name#sig}" "$demo_pid"
    expect_clean_exit
    ;;
  record)
    # A session recorded in the window replays headless to the same final screen.
    scale=2
    start_x
    start_demo --scale 2 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    home_pointer
    click_at 569 9  # About
    expect_pixels 303 53 8
    keys Down Down End Escape
    expect_pixels 303 53 0
    click_at 12 14  # the blue cell of the colour grid: a blue background
    expect_pixels 320 240 1
    glide_to 300 300
    keys a shift+b ctrl+c alt+F9
    expect_pixels 300 300 8
    sleep 0.2
    "$probe" script "$window" "$scale" >screen.txt || fail "the window's frame cannot be read"
    "$probe" close "$window"
    expect_clean_exit
    cat session.txt screen.txt >replay.txt
    "$demo" --script replay.txt >replay-out.txt 2>replay-err.txt ||
      fail "the replay does not end on the window's final screen: $(cat replay-err.txt)"
    ;;
  nodisplay)
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$demo" >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status without a display, wanted 2"
    grep -q "no display" err.txt || fail "the message does not say there is no display"
    grep -q -- "--script" err.txt || fail "the message does not say how to run headless"
    [ -s out.txt ] && fail "something was printed on standard output"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "ok ($case_name)"
