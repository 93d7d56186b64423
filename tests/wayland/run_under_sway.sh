#!/usr/bin/env bash
# Runs the Wayland tests (the program given, with its arguments) against a headless sway of their
# own: two outputs, HEADLESS-1 1024x768 at scale 1 and HEADLESS-2 800x600 at scale 2 to its right
# (and HEADLESS-3, 640x480, right of those when a test adds it).
# sway refuses root, so it runs as an unprivileged user (made when missing) with a private runtime
# directory; the tests connect to its socket as they are. Exits 77 (skipped) when sway cannot run.
set -euo pipefail
user=${LUMIKO_SWAY_USER:-lumikowl}
command -v sway >/dev/null || { echo "sway is not installed"; exit 77; }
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
cleanup() {
  kill "$sway_pid" 2>/dev/null || true
  wait "$sway_pid" 2>/dev/null || true
  rm -rf "$runtime" "$config" "$runtime.log"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-1
for _ in $(seq 200); do
  SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
  [ -n "$SWAYSOCK" ] && [ -S "$runtime/$WAYLAND_DISPLAY" ] && break
  kill -0 "$sway_pid" 2>/dev/null || { cat "$runtime.log"; echo "sway did not start"; exit 77; }
  sleep 0.05
done
export SWAYSOCK
[ -n "$SWAYSOCK" ] || { echo "sway did not start"; exit 77; }
# The second output, placed as the configuration says.
swaymsg create_output >/dev/null
for _ in $(seq 200); do
  swaymsg -t get_outputs | grep -q '"HEADLESS-2"' && break
  sleep 0.05
done
"$@"
