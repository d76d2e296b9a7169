#!/usr/bin/env bash
# The demo in a real window: a private X server (Xvfb), input sent by xdotool as a person's
# would be, and the window's pixels read back by window_probe.
#
#   window_test.sh CASE DEMO PROBE WORK
#
# CASE is one of: launch1, launch2, quiet, point1, point2, point3, about, keys, hostkeys,
# fullscreen, fit, capture, comforts, altx, close, sigterm, sigint, sighup, unmapped, idle,
# burst, keyburst, endsignals, xgone, windowkill, destroyed, logout, startkill, startstep,
# recordplace, record, depth8, nodisplay; with -wm after it, the case runs under a window manager (openbox), as on a
# desktop (logout only so).
# DEMO is tesseral-demo, PROBE window_probe, WORK a folder for the run (emptied first).
set -u
set -m  # background jobs keep the default handling of SIGINT, as from a terminal
source "$(cd "$(dirname "$0")" && pwd)/../../support/xvfb.sh"
source "$(cd "$(dirname "$0")" && pwd)/../../support/run_folder.sh"

case_name=$1
demo=$2
# CASE-wm: the same under a window manager (openbox) on the X server.
use_wm=""
case "$case_name" in *-wm) use_wm=1 ;; esac
probe=$3
work=$4

enter_run_folder "$work" || exit 1
fail_label=$case_name

completed="Test of TESSERAL.QLB completed"

demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# Starts a private X server (start_xvfb), and the window manager for a -wm case.
start_x() {
  local screen=${1:-1600x1200} depth=${2:-24}
  need_tools Xvfb xdotool ||
    fail "$xvfb_problem: the window tests need Xvfb and xdotool" \
      "(scripts/install-deps.sh installs them; make test runs it)"
  start_xvfb . "${screen}x${depth}" || fail "$xvfb_problem"
  [ -n "$use_wm" ] && start_wm
}

# Starts a small window manager, so that full screen, minimum sizes and decorations are
# handled as on a desktop.
wm_pid=""
start_wm() {
  command -v openbox >/dev/null 2>&1 ||
    fail "openbox is not installed (scripts/install-deps.sh installs it; make test runs it)"
  openbox --sm-disable >openbox.log 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start: $(cat openbox.log)"
    sleep 0.05
  done
  fail "openbox did not come up"
}

# Starts the demo in a window with the given options and waits for the window.
scale=1
start_demo() {
  "$demo" "$@" >out.txt 2>err.txt &
  demo_pid=$!
  wait_for_window TESSERAL "$demo_pid" "the demo" || fail "$xvfb_problem"
}

# Waits until the window is WxH, as full screen and back may take a moment.
expect_size() {
  for _ in $(seq 100); do
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
    [ "$size" = "$1" ] && return
    sleep 0.05
  done
  fail "$2: the window is $size, wanted $1"
}

# Waits until every listed frame pixel "X Y C" shows its colour.
expect_pixels() {
  "$probe" expect "$window" "$scale" "$@" || fail "the window does not show what it should"
}

# Where the frame's top-left pixel stands in the window: centred, as the host letterboxes it.
frame_origin() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  ox=$(((WIDTH - 640 * scale) / 2))
  oy=$(((HEIGHT - 480 * scale) / 2))
}

# Moves the desktop pointer onto frame pixel (X, Y) of the window in one jump, as a person
# puts it on what they see there.
point_at() {
  frame_origin
  xdotool mousemove --window "$window" $((ox + $1 * scale + scale / 2)) $((oy + $2 * scale + scale / 2))
}

# Clicks at frame pixel (X, Y): one jump there and the click at once.
click_at() {
  point_at "$1" "$2"
  xdotool click 1
}

# The pointer off the window, at the desktop's top-left corner.
point_off_window() {
  xdotool mousemove 0 0
}

keys() {
  xdotool windowfocus --sync "$window"
  xdotool key --delay 60 "$@"
}

# Waits for the demo to end; fails unless it ended with status 0 (or the one given) and the
# two report lines.
expect_clean_exit() {
  local status wanted=${1:-0}
  for _ in $(seq 200); do
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$demo_pid" 2>/dev/null && fail "the demo did not end"
  wait "$demo_pid"
  status=$?
  demo_pid=""
  [ "$status" -eq "$wanted" ] || fail "exit status $status, wanted $wanted"
  [ "$(sed -n 1p out.txt)" = "$completed" ] || fail "no completion line"
  sed -n 2p out.txt | grep -Eq '^   vpos [ -][0-9]+ +hpos [ -][0-9]+ lButton [ -][0-9]+ rButton [ -][0-9]+ buttons [ -][0-9]+ $' ||
    fail "no report line"
  [ "$(wc -l <out.txt)" -eq 2 ] || fail "more than the two report lines on standard output"
}

# The recording ends with the wait up to the retrace at which the session ended, as a
# replay needs it, and nothing of it is left in a temporary file.
expect_recording_complete() {
  [ -s session.txt ] || fail "no recording was written"
  tail -n 1 session.txt | grep -Eq '^wait [0-9]+$' ||
    fail "the recording does not end with its final wait: $(tail -n 1 session.txt)"
  ls -a | grep -q '\.tmp-' && fail "a temporary file was left: $(ls -a)"
  "$demo" --script session.txt >replay-out.txt 2>replay-err.txt ||
    fail "the recording does not replay: $(cat replay-err.txt)"
}

# The exit report names where the cursor's hot spot was: frame pixel (X, Y).
expect_report_at() {
  sed -n 2p out.txt | grep -Eq "^   vpos +$2 +hpos +$1 " ||
    fail "the report does not say the pointer was at ($1, $2): $(sed -n 2p out.txt)"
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

case "${case_name%-wm}" in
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
  quiet)
    # Input after the window has been idle for seconds, long past the retraces that look
    # for events whatever the display has: a click and a key each still arrive.
    scale=1
    start_x
    start_demo --scale "$scale"
    expect_pixels "${launch_screen_pixels[@]}"
    sleep 2
    click_at 12 14 # the blue cell
    expect_pixels 320 240 1
    sleep 2
    click_at 569 9 # About
    expect_pixels 303 53 8
    sleep 2
    keys Escape
    expect_pixels 303 53 1 545 1 15
    "$probe" close "$window"
    expect_clean_exit
    ;;
  point1 | point2 | point3)
    # A person's way with the mouse: the pointer put straight onto what is drawn, one jump
    # each time, and the click at once, from every direction and after every kind of trip.
    scale=${case_name%-wm}
    scale=${scale#point}
    start_x 2400x1800
    point_off_window
    start_demo --scale "$scale"
    expect_pixels "${launch_screen_pixels[@]}"
    click_at 569 9 # About, from outside the window
    expect_pixels 303 53 8 545 1 7
    keys Escape
    expect_pixels 303 53 0 545 1 15
    click_at 12 14 # the blue cell: 557 pixels leftwards
    expect_pixels 320 240 1
    point_at 300 400
    click_at 19 19 # 381 upwards and leftwards
    expect_pixels 320 240 6
    point_off_window
    sleep 0.2
    click_at 26 29 # back into the window
    expect_pixels 320 240 15
    # A drag out of the window: the cursor goes to the frame's edge nearest the pointer and
    # stays there while the button is held; the button let go out there.
    point_at 320 300
    xdotool mousedown 1
    frame_origin
    xdotool mousemove --window "$window" $((ox + 640 * scale + 60)) $((oy + 300 * scale))
    expect_pixels 638 300 8 639 301 15
    xdotool mousemove $((X - 60)) $((Y + HEIGHT + 60)) # below and left of the window
    expect_pixels 0 478 8 1 479 15
    xdotool mouseup 1
    sleep 0.2
    click_at 12 14
    expect_pixels 320 240 1
    # A larger window has a letterbox around the frame; a trip into it.
    xdotool windowsize "$window" $((640 * scale + 200)) $((480 * scale + 140))
    expect_pixels 320 240 1
    xdotool mousemove --window "$window" 4 4
    sleep 0.2
    click_at 19 24
    expect_pixels 320 240 10
    click_at 607 4 # eXit
    expect_clean_exit
    expect_report_at 607 4
    ;;
  about)
    scale=2
    start_x
    start_demo --scale 2
    expect_pixels "${launch_screen_pixels[@]}"
    # A click on the desktop elsewhere first: under a window manager the click on About
    # then also gives the window the focus, and must press the button all the same.
    point_off_window
    xdotool click 1
    sleep 0.3
    click_at 569 9
    # The help panel, the text box's title bar and the About button pressed.
    expect_pixels 303 53 8 300 52 8 8 103 11 545 1 7
    keys Escape
    expect_pixels 303 53 0 8 103 0 545 1 15
    keys alt+x
    expect_clean_exit
    ;;
  keys)
    # Keys reach the program with the BIOS's codes: the recording names what arrived.
    start_x
    start_demo --scale 1 --record keys.txt
    expect_pixels "${launch_screen_pixels[@]}"
    xdotool windowfocus --sync "$window"
    xdotool keydown Shift_L
    expect_pixels 11 460 10  # the shift state reads 2 (left Shift): the 2's bottom stroke
    xdotool keyup Shift_L
    expect_pixels 11 460 0  # 0 again
    keys a shift+a ctrl+a Escape Return BackSpace Tab shift+Tab Up Home Prior Next Insert \
      Delete F1 F12 alt+F9 ctrl+Left alt+1 KP_Home equal
    sleep 0.3
    "$probe" close "$window"
    expect_clean_exit
    grep '^key ' keys.txt >arrived.txt
    printf 'key %s\n' a A Ctrl-A Escape Enter Backspace Tab Shift-Tab Up Home PgUp PgDn \
      Insert Delete F1 F12 Alt-F9 Ctrl-Left Alt-1 Home = >wanted.txt
    diff wanted.txt arrived.txt >&2 || fail "the keys arrived with other codes (above)"
    grep -q '^hold LShift$' keys.txt || fail "holding Shift did not reach the shift state"
    ;;
  hostkeys)
    # Ctrl-F5, PrintScreen and Alt-Enter belong to the host: the program sees none of them.
    # A window manager may take PrintScreen for itself (openbox's own settings do), so it is
    # pressed only without one; Ctrl-F5 reaches the window either way.
    start_x
    start_demo --scale 1 --record keys.txt
    expect_pixels "${launch_screen_pixels[@]}"
    shots=(ctrl+F5)
    [ -z "$use_wm" ] && shots+=(Print)
    n=0
    for key in "${shots[@]}"; do
      n=$((n + 1))
      shot=$(printf 'tesseral-%03d.png' "$n")
      keys "$key"
      for _ in $(seq 100); do [ -s "$shot" ] && break; sleep 0.05; done
      [ -s "$shot" ] || fail "$key wrote no $shot"
      grep -q "$shot" err.txt || fail "$key did not say where the screenshot went"
    done
    # Full screen there and back, to the same window as before.
    keys alt+Return alt+Return
    sleep 0.2
    expect_pixels "${launch_screen_pixels[@]}"
    "$probe" close "$window"
    expect_clean_exit
    grep -q '^key ' keys.txt && fail "the program saw a host key: $(grep '^key ' keys.txt)"
    ;;
  fullscreen)
    # Full screen by --fullscreen, then by Alt-Enter back and forth, the frame scaled and
    # centred each time, and clicks landing where the pointer is; with a window manager and
    # without one (then the host itself gives the window the whole screen).
    start_x 1600x1200
    point_off_window
    start_demo --fullscreen --scale 1
    scale=2 # 1600x1200 fits the frame twice
    expect_size 1600x1200 "--fullscreen"
    expect_pixels "${launch_screen_pixels[@]}"
    click_at 12 14
    expect_pixels 320 240 1
    keys alt+Return
    scale=1
    expect_size 640x480 "back from full screen"
    expect_pixels 320 240 1
    click_at 19 19
    expect_pixels 320 240 6
    keys alt+Return
    scale=2
    expect_size 1600x1200 "Alt-Enter"
    expect_pixels 320 240 6
    click_at 26 29
    expect_pixels 320 240 15
    # Out of full screen the window cannot be made smaller than the frame.
    keys alt+Return
    sleep 0.3
    xdotool windowsize "$window" 300 200
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -ge 640 ] && [ "$HEIGHT" -ge 480 ] || fail "the window shrank to ${WIDTH}x$HEIGHT"
    scale=1
    click_at 607 4
    expect_clean_exit
    expect_report_at 607 4
    ;;
  fit)
    # A scale too large for the desktop is reduced to the largest that fits, and said.
    start_x 1600x1200
    start_demo --scale 3
    scale=2
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
    [ "$size" = "1280x960" ] || fail "window is $size, wanted scale 2 (1280x960)"
    grep -q -- "--scale 3 does not fit" err.txt || fail "no message says the scale was reduced"
    expect_pixels "${launch_screen_pixels[@]}"
    "$probe" close "$window"
    expect_clean_exit
    ;;
  capture)
    # Ctrl-F10 captures the pointer and releases it; the program sees neither key press, and
    # released, the cursor is under the pointer again.
    scale=2
    start_x
    start_demo --scale 2 --record keys.txt
    expect_pixels "${launch_screen_pixels[@]}"
    keys ctrl+F10
    timeout 10 xdotool search --sync --name 'captured' >/dev/null ||
      fail "the title does not say the pointer is captured"
    keys ctrl+F10
    timeout 10 xdotool search --sync --name '^TESSERAL$' >/dev/null ||
      fail "the title does not say the pointer is released"
    click_at 569 9
    expect_pixels 303 53 8
    keys Escape
    expect_pixels 303 53 0
    "$probe" close "$window"
    expect_clean_exit
    grep -Eq '^key (Ctrl-)?F10$' keys.txt && fail "the program saw Ctrl-F10"
    ;;
  comforts)
    # The window's own keys said once at the start; after Alt-Enter either way the cursor
    # stands where it stood; a screenshot is said in the title for a moment.
    start_x 1600x1200
    start_demo --scale 1
    expect_pixels "${launch_screen_pixels[@]}"
    [ "$(grep -c "Alt-Enter full screen, Ctrl-F10" err.txt)" -eq 1 ] ||
      fail "the window's keys are not said once at the start"
    point_at 300 200
    expect_pixels 300 200 8 301 201 15 302 201 14
    keys alt+Return
    scale=2
    expect_size 1600x1200 "Alt-Enter"
    sleep 0.5
    expect_pixels 300 200 8 301 201 15 302 201 14
    keys alt+Return
    scale=1
    expect_size 640x480 "back from full screen"
    sleep 0.5
    expect_pixels 300 200 8 301 201 15 302 201 14
    keys ctrl+F5
    timeout 10 xdotool search --sync --name '^TESSERAL \(screenshot tesseral-001.png written\)$' \
      >/dev/null || fail "the title does not say that a screenshot was written"
    timeout 10 xdotool search --sync --name '^TESSERAL$' >/dev/null ||
      fail "the title keeps the screenshot's notice"
    "$probe" close "$window"
    expect_clean_exit
    expect_report_at 300 200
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
  sigterm | sigint | sighup)
    # Each ends the session as eXit does: the report, and the recording with its last wait.
    start_x
    start_demo --scale 1 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    kill "-${case_name#sig}" "$demo_pid"
    expect_clean_exit
    expect_recording_complete
    ;;
  unmapped)
    # A button pressed over the window, the window unmapped, the button released elsewhere:
    # the program does not go on believing it held (the recording pairs the press).
    start_x
    start_demo --scale 1 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    point_at 300 300
    xdotool mousedown 1
    sleep 0.3
    xdotool windowunmap --sync "$window"
    xdotool mouseup 1
    sleep 0.3
    xdotool windowmap --sync "$window"
    point_at 310 310
    sleep 0.3
    "$probe" close "$window"
    expect_clean_exit
    expect_recording_complete
    grep -q '^up left$' session.txt ||
      fail "the press over the window was never released: $(grep -E '^(down|up) ' session.txt)"
    grep -Eq 'lButton +0 ' out.txt || fail "the report says the left button is still held"
    ;;
  idle)
    # A window left idle sleeps through several retraces at a time; a key and a click that
    # come then show within the latency of a window that is busy (about two frames; half a
    # second here, for a loaded machine), and the retraces it slept through were all run.
    start_x
    start_demo --scale 1 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    xdotool windowfocus --sync "$window"
    sleep 2
    xdotool keydown Shift_L
    "$probe" --timeout 0.5 expect "$window" 1 11 460 10 ||
      fail "Shift held after the window idled did not show within half a second"
    xdotool keyup Shift_L
    expect_pixels 11 460 0
    sleep 2
    click_at 569 9
    "$probe" --timeout 0.5 expect "$window" 1 303 53 8 8 103 11 ||
      fail "a click on About after the window idled did not open it within half a second"
    keys Escape
    expect_pixels 303 53 0
    sleep 2
    "$probe" close "$window"
    expect_clean_exit
    expect_recording_complete
    # The recording's waits add up to the retraces run: about sixty a second of the session.
    frames=$(awk '$1 == "wait" {s += $2} END {print s}' session.txt)
    [ "$frames" -ge 360 ] || fail "only $frames retraces were run in a session of 6 s and more"
    ;;
  burst)
    # 400 clicks sent at once onto the blue cell, then Shift held and keys typed: the clicks
    # that stay reach the program in pairs, the background turns blue, and what came after
    # the burst is not held back behind it (the shift state shows within a second) nor lost.
    start_x
    start_demo --scale 1 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    point_at 12 14
    xdotool click --repeat 400 --delay 0 1
    xdotool windowfocus --sync "$window"
    xdotool keydown Shift_L
    "$probe" --timeout 1 expect "$window" 1 11 460 10 ||
      fail "the shift state held after the burst did not show within a second"
    xdotool keyup Shift_L
    expect_pixels 320 240 1 11 460 0
    keys a b c
    sleep 0.3
    "$probe" close "$window"
    expect_clean_exit
    [ "$(grep '^key ' session.txt | tr '\n' ' ')" = "key a key b key c " ] ||
      fail "the keys typed after the burst did not all arrive: $(grep '^key ' session.txt)"
    grep -E '^(down|up) left$' session.txt | uniq -c | grep -qv ' 1 ' &&
      fail "presses and releases are not in pairs"
    [ "$(grep -c '^down left$' session.txt)" -eq "$(grep -c '^up left$' session.txt)" ] ||
      fail "a press without its release"
    ;;
  endsignals)
    # The other signals that end a process end the session by the signal at once, leaving
    # no temporary file and the earlier recording as it was; SIGPIPE is ignored (a write
    # that cannot go on fails as an error) and the session goes on to a complete recording.
    start_x
    for signal in QUIT ALRM USR1 USR2; do
      echo "earlier" >session.txt
      start_demo --scale 1 --record session.txt
      expect_pixels "${launch_screen_pixels[@]}"
      kill "-$signal" "$demo_pid"
      wait "$demo_pid"
      status=$?
      demo_pid=""
      [ "$status" -eq $((128 + $(kill -l "$signal"))) ] ||
        fail "SIG$signal: exit status $status, wanted the signal's"
      ls -a | grep -q '\.tmp-' && fail "SIG$signal left a temporary file: $(ls -a)"
      [ "$(cat session.txt)" = "earlier" ] || fail "SIG$signal: the earlier recording was changed"
    done
    start_demo --scale 1 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    kill -PIPE "$demo_pid"
    click_at 12 14
    expect_pixels 320 240 1
    "$probe" close "$window"
    expect_clean_exit
    expect_recording_complete
    ;;
  xgone | windowkill | destroyed)
    # The display lost under the session: the X server ended, the client killed, the window
    # destroyed by another program. The session ends as by eXit, with the stated status 3.
    start_x
    start_demo --scale 1 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    click_at 12 14  # the blue cell: something happened in the session
    expect_pixels 320 240 1
    case "$case_name" in
      xgone) kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null; xvfb_pid="" ;;
      windowkill) xdotool windowkill "$window" ;;
      destroyed) "$probe" destroy "$window" ;;
    esac
    expect_clean_exit 3
    grep -q "the display was lost" err.txt || fail "no message says the display was lost"
    grep -q "XIO\|X Error" err.txt && fail "Xlib's own message reached standard error"
    expect_recording_complete
    grep -q '^down left$' session.txt || fail "the recording lacks the session's click"
    ;;
  logout)
    # As at a logout: the window manager and then the X server killed within a few
    # milliseconds, so that the server goes while the host reads the events of the window
    # manager's end. Every time: the report, the recording complete, status 3.
    for pause in 0.001 0.002 0.004 0.006 0.008 0.01 0.015 0.02; do
      start_x
      start_demo --scale 1 --record session.txt
      expect_pixels "${launch_screen_pixels[@]}"
      click_at 12 14
      expect_pixels 320 240 1
      kill "$wm_pid"
      sleep "$pause"
      kill "$xvfb_pid"
      wait "$wm_pid" "$xvfb_pid" 2>/dev/null
      wm_pid=""
      expect_clean_exit 3
      grep -q "the display was lost" err.txt || fail "after $pause s: no message says the display was lost"
      expect_recording_complete
      rm -f session.txt display.txt
    done
    ;;
  startkill)
    # The X server killed at moments spread over the window's start (the connection, the
    # window, its renderer, the first frames): every start ends with the display lost said
    # and status 3, or, killed before the program could connect, with no display (status
    # 2); never by a signal, with Xlib's own message, or with a temporary file left.
    for pause in 0 0.005 0.01 0.015 0.02 0.025 0.03 0.035 0.04 0.045 0.05 0.055 0.06 0.07 \
      0.08 0.09 0.1 0.12 0.15; do
      start_x
      "$demo" --scale 1 --record session.txt >out.txt 2>err.txt &
      demo_pid=$!
      sleep "$pause"
      kill "$xvfb_pid"
      wait "$xvfb_pid" 2>/dev/null
      xvfb_pid=""
      for _ in $(seq 200); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.05; done
      kill -0 "$demo_pid" 2>/dev/null && fail "killed after $pause s: the demo did not end"
      wait "$demo_pid"
      status=$?
      demo_pid=""
      said="killed after $pause s: status $status: $(cat err.txt)"
      case "$status" in
        3) grep -q "the display was lost" err.txt || fail "$said" ;;
        2) grep -q "no display is available" err.txt || fail "$said" ;;
        *) fail "$said" ;;
      esac
      grep -q "XIO\|X connection\|X Error" err.txt && fail "Xlib spoke: $said"
      ls -a | grep -q '\.tmp-' && fail "killed after $pause s: a temporary file was left"
      rm -f session.txt display.txt
    done
    ;;
  startstep)
    # The same at each named step of the start, made exact: the demo stops itself there
    # (TESSERAL_TEST_STOP_AT), the X server is killed, the demo goes on. Before the program
    # runs: status 3 and the message, nothing on standard output, an earlier recording as it
    # was; once the window is open the program has run: the session ends as by eXit.
    for step in connected window renderer open shown; do
      start_x
      echo "earlier" >session.txt
      TESSERAL_TEST_STOP_AT=$step "$demo" --scale 1 --record session.txt >out.txt 2>err.txt &
      demo_pid=$!
      stopped=""
      for _ in $(seq 200); do
        case "$(ps -o stat= -p "$demo_pid")" in T*) stopped=1; break ;; esac
        kill -0 "$demo_pid" 2>/dev/null || break
        sleep 0.05
      done
      [ -n "$stopped" ] || fail "$step: the demo did not stop there: $(cat err.txt)"
      kill "$xvfb_pid"
      wait "$xvfb_pid" 2>/dev/null
      xvfb_pid=""
      kill -CONT "$demo_pid"
      if [ "$step" = open ] || [ "$step" = shown ]; then
        expect_clean_exit 3
        grep -q "the display was lost" err.txt || fail "$step: no message: $(cat err.txt)"
        # Lost before the first retrace ended, the recording has no wait to end with.
        ls -a | grep -q '\.tmp-' && fail "$step: a temporary file was left: $(ls -a)"
        "$demo" --script session.txt >replay-out.txt 2>replay-err.txt ||
          fail "$step: the recording does not replay: $(cat replay-err.txt)"
      else
        for _ in $(seq 200); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.05; done
        kill -0 "$demo_pid" 2>/dev/null && fail "$step: the demo did not end"
        wait "$demo_pid"
        status=$?
        demo_pid=""
        [ "$status" -eq 3 ] || fail "$step: exit status $status, wanted 3: $(cat err.txt)"
        grep -q "the display was lost (the X server went away) while the window was opening" \
          err.txt || fail "$step: the message does not say the display was lost: $(cat err.txt)"
        [ -s out.txt ] && fail "$step: something was printed on standard output"
        [ "$(cat session.txt)" = "earlier" ] || fail "$step: the earlier recording was changed"
        ls -a | grep -q '\.tmp-' && fail "$step: a temporary file was left: $(ls -a)"
      fi
      grep -q "XIO\|X connection\|X Error" err.txt && fail "$step: Xlib spoke: $(cat err.txt)"
      rm -f session.txt display.txt
    done
    ;;
  keyburst)
    # Alt-Enter sent in bursts of synthetic key events, as a program sends them: each burst
    # toggles full screen as many times as it has presses (SDL takes a release followed at
    # once by a press of the same key for autorepeat), and Alt is not left held. A Shift
    # held by a synthetic press after each burst shows once the burst is handled, and its
    # release too: the shift state follows the events.
    start_x 1600x1200
    start_demo --scale 1 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    xdotool windowfocus --sync "$window"
    full=""
    for count in 30 31; do
      xdotool key --window "$window" --delay 0 --repeat "$count" alt+Return
      if [ $((count % 2)) -eq 1 ]; then
        if [ -z "$full" ]; then full=1; else full=""; fi
      fi
      if [ -n "$full" ]; then scale=2; wanted=1600x1200; else scale=1; wanted=640x480; fi
      xdotool keydown --window "$window" Shift_L
      "$probe" --timeout 20 expect "$window" "$scale" 11 460 10 ||
        fail "after $count Alt-Enters the held Shift does not show at scale $scale"
      expect_size "$wanted" "after a burst of $count Alt-Enters"
      xdotool keyup --window "$window" Shift_L
      expect_pixels 11 460 0
    done
    "$probe" close "$window"
    expect_clean_exit
    last=$(grep -E '^(hold|release) ' session.txt | tail -n 1)
    [ "${last#hold}" = "$last" ] || fail "a key is left held: $last"
    [ "$(grep -c '^hold Alt$' session.txt)" -eq "$(grep -c '^release Alt$' session.txt)" ] ||
      fail "Alt held without its release: $(grep -cE '^(hold|release) Alt$' session.txt)"
    ;;
  recordplace)
    # A recording that cannot be written is refused before any window opens.
    start_x
    "$demo" --scale 1 --record no/such/folder/session.txt >out.txt 2>err.txt &
    demo_pid=$!
    for _ in $(seq 100); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.05; done
    xdotool search --name '^TESSERAL$' >/dev/null 2>&1 && fail "a window opened"
    wait "$demo_pid"
    status=$?
    demo_pid=""
    [ "$status" -eq 2 ] || fail "exit status $status, wanted 2"
    grep -q "no/such/folder/session.txt: the folder no/such/folder does not exist" err.txt ||
      fail "the message does not say why the recording cannot be written"
    [ -s out.txt ] && fail "something was printed on standard output"
    ;;
  record)
    # A session recorded in the window replays headless to the same final screen.
    scale=2
    start_x
    start_demo --scale 2 --record session.txt
    expect_pixels "${launch_screen_pixels[@]}"
    click_at 569 9  # About
    expect_pixels 303 53 8
    keys Down Down End Escape
    expect_pixels 303 53 0
    click_at 12 14  # the blue cell of the colour grid: a blue background
    expect_pixels 320 240 1
    point_at 300 300  # right and down from the cell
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
  depth8)
    # An X server with a palette display: refused before any window, saying what is wrong.
    start_x 1024x768 8
    "$demo" >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status at depth 8, wanted 2"
    grep -q "the display's colour depth, 8 bits, is not supported" err.txt ||
      fail "the message does not say the depth is not supported"
    grep -q "render driver" err.txt && fail "the message speaks of render drivers"
    [ -s out.txt ] && fail "something was printed on standard output"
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
