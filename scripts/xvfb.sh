# Sourced by the other scripts: start_virtual_display starts Xvfb on a free display number and
# exports DISPLAY; the server is stopped when the calling shell exits.
start_virtual_display() {
  local size=${1:-1920x1080x24}
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp +extension GLX >/tmp/lumiko-xvfb-$n.log 2>&1 &
    LUMIKO_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      if xdpyinfo >/dev/null 2>&1; then
        trap 'kill $LUMIKO_XVFB_PID 2>/dev/null || true' EXIT
        return 0
      fi
      kill -0 $LUMIKO_XVFB_PID 2>/dev/null || break
      sleep 0.1
    done
  done
  echo "Could not start Xvfb" >&2
  return 1
}

display_works() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}
