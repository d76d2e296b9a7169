#!/usr/bin/env bash
# Measures the window host's input-to-present latency: a desktop pointer move until the
# drawn cursor shows there, under a private Xvfb (goal: about 2 display frames).
#
#   bench/run-latency.sh DEMO POINTER_LATENCY     (cmake --build BUILD --target bench_latency)
set -u
demo=$1
latency=$2

work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "run-latency: $tool is not installed" >&2; exit 1; }
done
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"

"$demo" --scale 1 >"$work/out.txt" 2>"$work/err.txt" &
demo_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^TESSERAL$' | head -n 1)
[ -n "$window" ] || { echo "run-latency: the demo's window did not appear" >&2; exit 1; }
sleep 1  # past the start-up
"$latency" "$window" 1 60
# The same from an idle window: each move more than a second after the last.
"$latency" "$window" 1 12 1500
