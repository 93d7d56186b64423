#!/usr/bin/env bash
# Runs the Wayland tests (the program given, with its arguments) against a headless sway of their
# own: two outputs, HEADLESS-1 1024x768 at scale 1 and HEADLESS-2 800x600 at scale 2 to its right
# (and HEADLESS-3, 640x480, right of those when a test adds it), and a keyboard in its seat for the
# whole run (a wtype waiting a day before its one key), so the tests' clients hold a wl_keyboard
# from the start and a key typed with `wtype -k` reaches them at once.
# sway refuses root, so it runs as an unprivileged user (made when missing) with a private runtime
# directory; the tests connect to its socket as they are. Exits 77 (skipped) only when sway is not
# installed; a sway that is installed and does not come up fails the run (status 1, its log shown).
set -euo pipefail
user=${LUMIKO_SWAY_USER:-lumikowl}
command -v sway >/dev/null || { echo "sway is not installed"; exit 77; }
for tool in swaymsg wtype; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh installs it)"; exit 1; }
done
if [ "$(id -u)" -eq 0 ]; then
  id "$user" >/dev/null 2>&1 || useradd -m "$user"
  as_user=(runuser -u "$user" --)
else
  as_user=()
  user=$(id -un)
fi
runtime=$(mktemp -d /tmp/lumiko-sway.XXXXXX)
chown "$user" "$runtime"
chmod 700 "$runtime"
config="$runtime.conf"
cat >"$config" <<CONF
output HEADLESS-1 mode 1024x768 position 0 0 scale 1
output HEADLESS-2 mode 800x600 position 1024 0 scale 2
output HEADLESS-3 mode 640x480 position 1424 0 scale 1
CONF
chmod 644 "$config"
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$(getent passwd "$user" | cut -d: -f6)" XDG_RUNTIME_DIR="$runtime" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$config" >"$runtime.log" 2>&1 &
sway_pid=$!
keyboard_pid=""
cleanup() {
  [ -n "$keyboard_pid" ] && kill "$keyboard_pid" 2>/dev/null || true
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  rm -rf "$runtime" "$config" "$runtime.log"
}
trap cleanup EXIT
# A harness that promised a compositor and has none fails, with what sway said.
fail() {
  echo "$1"
  cat "$runtime.log"
  exit 1
}
# Waits (a minute at most, for a loaded machine) until the command given succeeds; fails when sway
# has ended meanwhile or the minute is over.
wait_for() {
  local what=$1 until=$((SECONDS + 60))
  shift
  until "$@"; do
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended while waiting for $what"
    [ "$SECONDS" -lt "$until" ] || fail "sway is running but $what never came"
    sleep 0.05
  done
}
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-1
sockets_there() {
  SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
  [ -n "$SWAYSOCK" ] && [ -S "$runtime/$WAYLAND_DISPLAY" ]
}
wait_for "its sockets ($WAYLAND_DISPLAY and sway-ipc)" sockets_there
export SWAYSOCK
# The second output, placed as the configuration says.
swaymsg create_output >/dev/null
wait_for "its second output" eval 'swaymsg -r -t get_outputs | grep -q "\"HEADLESS-2\""'
# The seat's keyboard (bit 2 of the seat's capabilities), there before the tests connect.
wtype -s 86400000 -k F24 &
keyboard_pid=$!
wait_for "a keyboard in its seat" eval 'swaymsg -r -t get_seats | grep -Eq "\"capabilities\": *[2367],"'
"$@"
