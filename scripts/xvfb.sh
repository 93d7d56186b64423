# Sourced by the other scripts.
#
# start_virtual_display [SIZE] starts an Xvfb (SIZE as WxHxDEPTH, 1920x1080x24 by default) and
# exports DISPLAY once it takes connections (and unsets WAYLAND_DISPLAY). The server picks a free
# display number itself and reports it (-displayfd): no number is guessed, and none can be taken
# by someone else between choosing and starting. LUMIKO_XVFB_PID is the server's process.
#
# stop_virtual_display ends it. Nothing here sets a trap: a caller that wants the server gone
# whatever happens adds the call to its own (trap stop_virtual_display EXIT).
start_virtual_display() {
  local size=${1:-1920x1080x24} number="" fd
  LUMIKO_XVFB_DIR=$(mktemp -d /tmp/lumiko-xvfb-XXXXXX)
  mkfifo "$LUMIKO_XVFB_DIR/displayfd"
  # -noreset: a server that resets when its last client goes can drop a client that connects
  # meanwhile, and tests start and end programs all the time.
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset +extension GLX \
    3>"$LUMIKO_XVFB_DIR/displayfd" >"$LUMIKO_XVFB_DIR/xvfb.log" 2>&1 &
  LUMIKO_XVFB_PID=$!
  # One line with the number once the server is ready; the pipe ends early when it fails.
  exec {fd}<"$LUMIKO_XVFB_DIR/displayfd"
  read -r -t 60 -u "$fd" number || true
  exec {fd}<&-
  if [ -z "$number" ]; then
    echo "Could not start Xvfb:" >&2
    tail -n 5 "$LUMIKO_XVFB_DIR/xvfb.log" >&2
    stop_virtual_display
    return 1
  fi
  export DISPLAY=":$number"
  # Programs under test take a Wayland compositor before X11: on a Wayland desktop they would
  # otherwise show there instead of on this server.
  unset WAYLAND_DISPLAY WAYLAND_SOCKET
}

stop_virtual_display() {
  if [ -n "${LUMIKO_XVFB_PID:-}" ]; then
    kill "$LUMIKO_XVFB_PID" 2>/dev/null || true
    wait "$LUMIKO_XVFB_PID" 2>/dev/null || true
  fi
  [ -n "${LUMIKO_XVFB_DIR:-}" ] && rm -rf "$LUMIKO_XVFB_DIR"
  LUMIKO_XVFB_PID=""
  LUMIKO_XVFB_DIR=""
}

display_works() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}
