#!/usr/bin/env bash
# The program (a LeakSanitizer build, given) as a saver on the headless sway run_under_sway.sh
# starts: shown until its first frame is on screen, then ended by a key, as a user ends it. At its
# end the application closes the backend (the connection and every Wayland object it made), so any
# object of ours left behind would be unreachable and reported. Mesa's software driver, which
# eglTerminate unloads, leaves a few allocations of its own (a bare EGL client does the same):
# their stacks lie wholly in that unloaded module, and only those are let pass.
set -uo pipefail
program=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ASAN_OPTIONS=detect_leaks=1 WAYLAND_DEBUG=client "$program" /s 2>"$log" &
pid=$!
# The first frame: a buffer attached and committed on a surface of the saver's.
for _ in $(seq 600); do
  grep -q "wl_surface@[0-9]*\.attach(wl_buffer@" "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "wl_surface@[0-9]*\.attach(wl_buffer@" "$log" || { echo "the saver never showed a frame"; grep -v "^\[" "$log"; exit 1; }
wtype -k a
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "the saver did not end after a key"; kill "$pid"; exit 1; }
wait "$pid"
status=$?
report=$(grep -v "^\[" "$log")
# Every frame after the allocator's own (#0) in a module no longer loaded, or the report is ours.
ours=$(echo "$report" | grep -E "^ +#[1-9][0-9]* " | grep -v "(<unknown module>)" || true)
if [ -n "$ours" ]; then
  echo "leaks of ours at the program's end:"
  echo "$report"
  exit 1
fi
if [ "$status" -ne 0 ] && ! echo "$report" | grep -q "LeakSanitizer"; then
  echo "the saver ended with status $status:"
  echo "$report"
  exit 1
fi
echo "$report" | grep -E "SUMMARY|leak of" || echo "no leaks"
exit 0
