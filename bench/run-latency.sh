#!/usr/bin/env bash
# Measures the window host's input-to-present latency: a desktop pointer move until the
# drawn cursor shows there, under a private Xvfb (goal: about 2 display frames).
#
#   bench/run-latency.sh DEMO POINTER_LATENCY     (cmake --build BUILD --target bench_latency)
set -u
source "$(cd "$(dirname "$0")" && pwd)/../tests/support/xvfb.sh"
demo=$1
latency=$2

work=$(mktemp -d)
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

need_tools Xvfb xdotool || { echo "run-latency: $xvfb_problem" >&2; exit 1; }
start_xvfb "$work" 1600x1200x24 || { echo "run-latency: $xvfb_problem" >&2; exit 1; }

"$demo" --scale 1 >"$work/out.txt" 2>"$work/err.txt" &
demo_pid=$!
wait_for_window TESSERAL "$demo_pid" "the demo" || { echo "run-latency: $xvfb_problem" >&2; exit 1; }
sleep 1  # past the start-up
"$latency" "$window" 1 60
# The same from an idle window: each move more than a second after the last.
"$latency" "$window" 1 12 1500
