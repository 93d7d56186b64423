#!/usr/bin/env bash
# Quick start: set up, build and run the saver. On a display (X11 or Wayland) it runs there (any key
# but F1 ends it); without one it runs on a virtual X server for 12 seconds and saves a screenshot.
# Installs only what building and running needs (setup.sh run): none of the tests' packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" run
# The program alone (with the box module it loads), configured without the tests.
LUMIKO_TESTS=OFF bash "$root/scripts/build.sh" lumiko
source "$root/scripts/xvfb.sh"
lumiko="${BUILD_DIR:-$root/build}/app/lumiko"

# On a Wayland desktop the program goes to the compositor itself (or to X11 without a layer shell).
if [ -n "${WAYLAND_DISPLAY:-}" ] || display_works; then
  exec "$lumiko" /s
fi

trap stop_virtual_display EXIT
start_virtual_display 1280x720x24
mkdir -p "$root/out"
shot="$root/out/lumiko-saver.png"
"$lumiko" /s &
pid=$!
sleep 12  # the lights take about ten seconds to fade in
xwd -root -silent | convert xwd:- "$shot"
xdotool key Escape
wait $pid
echo "No display: ran the saver on a virtual X server; screenshot saved to $shot"
