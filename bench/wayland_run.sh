#!/usr/bin/env bash
# A saver on Wayland against the floor there: a headless sway at 1920x1080 (60 Hz, the pixman
# renderer; as root it runs as the unprivileged user lumikowl, as the Wayland tests run it), and
# per round, side by side in alternating order, BENCH_WAYLAND_SECONDS (10) of:
#   - minimal: wayland_minimal, floor 2's scene in a full-screen xdg_toplevel with EGL, a frame per
#     frame callback (sway shows the toplevel's buffer as it is: direct scan-out);
#   - layer: the same in an overlay layer surface over the output, as the saver's (sway composites
#     it into the output's picture);
#   - command: the command given (e.g. build-bench/app/lumiko /s), if any.
# Each is stopped from outside after the same wall time (bench_measure --stop-after: CPU of the
# process, all threads), its frames counted from outside (eglSwapBuffers, through the preloaded
# swap_counter), and sway's own CPU over the run read from /proc. Ends with a markdown table: the
# median over the rounds with the lowest and highest round, and the command's ratios to the floors.
# Then, with BENCH_WAYLAND_TRACE=1, one traced run of each floor and of the saver's own loop
# (saver_paced, the fade over, with its ticks and slots traced) under WAYLAND_DEBUG=1, read by
# bench/wayland_trace.awk: the frame callbacks, the compositor's time between them, the buffers
# sent and when, the callbacks left unanswered.
#
#   bash bench/wayland_run.sh [COMMAND ARGS...]
# Settings (environment): BENCH_BUILD_DIR (build-bench/), BENCH_ROUNDS (5), BENCH_WAYLAND_SECONDS
# (10), BENCH_WAYLAND_SIZE (1920x1080), BENCH_WAYLAND_TRACE (0). Records and the table go to $BENCH_BUILD_DIR/results-wayland/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
rounds=${BENCH_ROUNDS:-5}
seconds=${BENCH_WAYLAND_SECONDS:-10}
screen=${BENCH_WAYLAND_SIZE:-1920x1080}
program=("$@")

for tool in sway swaymsg setpriv; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh)" >&2; exit 1; }
done

source "$root/bench/common.sh"
tracing=${BENCH_WAYLAND_TRACE:-0}
targets=(wayland_minimal swap_counter bench_measure)
[ "$tracing" = 1 ] && targets+=(saver_paced)
build_linux_bench "$build" "${targets[@]}"
bin=$build/bench
[ -x "$bin/wayland_minimal" ] || { echo "wayland_minimal was not built (no Wayland or EGL development files)" >&2; exit 1; }
start_records "$build/results-wayland"
size=$screen  # the records' first column

# sway's own runtime folder; sway refuses root, so there it runs as an unprivileged user.
runtime=$(mktemp -d /tmp/lumiko-bench-sway-XXXXXX)
stop_sway() {
  [ -n "${sway_pid:-}" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap stop_sway EXIT
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=lumikowl
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
    id -u "$user" >/dev/null  # made meanwhile by someone else
  chown "$(id -u "$user"):$(id -g "$user")" "$runtime"
  as_user=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups --)
fi
chmod 700 "$runtime"
cat >"$runtime/config" <<EOF
xwayland disable
output * bg #FF00FF solid_color
output HEADLESS-1 mode $size position 0 0
EOF
chmod 644 "$runtime/config"
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 "${as_user[@]}" "$(command -v sway)" -c "$runtime/config" \
  >"$runtime/sway.log" 2>&1 &
sway_pid=$!

# Ready once both sockets are there and sway answers with the output at its size.
unset DISPLAY WAYLAND_SOCKET
export XDG_RUNTIME_DIR=$runtime
ready=""
for ((i = 0; i < 600; i++)); do
  kill -0 "$sway_pid" 2>/dev/null || break
  WAYLAND_DISPLAY=$(cd "$runtime" && ls -d wayland-* 2>/dev/null | grep -v '\.lock$' | head -n1 || true)
  SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
  export WAYLAND_DISPLAY SWAYSOCK
  if [ -n "$WAYLAND_DISPLAY" ] && [ -n "$SWAYSOCK" ] &&
    swaymsg -r -t get_outputs 2>/dev/null | grep -q "\"width\": ${size%x*},"; then
    ready=1
    break
  fi
  sleep 0.1
done
[ -n "$ready" ] || { echo "sway did not start:" >&2; cat "$runtime/sway.log" >&2; exit 1; }

cpu_ticks() {  # user + system clock ticks of a process
  awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}
ticks_per_s=$(getconf CLK_TCK)
counter=$runtime/swaps

# Runs one program for the fixed time and files the process's figures, its frames (swaps) and
# sway's CPU over the same time under LABEL.
run() {
  local label=$1 before after
  shift
  head -c 8 /dev/zero >"$counter"
  before=$(cpu_ticks "$sway_pid")
  LUMIKO_SWAP_COUNT_FILE=$counter LD_PRELOAD=$bin/libswap_counter.so \
    record "$label" "$bin/bench_measure" --stop-after "$seconds" "$@"
  after=$(cpu_ticks "$sway_pid")
  file "$label" swaps "$(od -An -t u8 "$counter" | tr -d ' ')"
  file "$label" sway_cpu_s "$(awk -v a="$before" -v b="$after" -v t="$ticks_per_s" 'BEGIN { print (b - a) / t }')"
}
r_minimal() { run minimal "$bin/wayland_minimal"; }
r_layer() { run layer "$bin/wayland_minimal" layer; }
r_command() { run command "${program[@]}"; }
steps=(r_minimal r_layer)
[ ${#program[@]} -gt 0 ] && steps+=(r_command)

started=$(date +%s)
echo "== $size on $WAYLAND_DISPLAY (headless sway, pixman): $rounds rounds of ${seconds}s runs" >&2
[ ${#program[@]} -gt 0 ] && echo "   command: ${program[*]}" >&2
for ((round = 1; round <= rounds; round++)); do
  record_load
  in_turn "${steps[@]}"
  echo "   round $round done ($(($(date +%s) - started)) s so far)" >&2
done

# Per-second figures of each run, then per measure the median over the rounds with the extremes.
awk '
  { print; k = $1 " " $2 " " $3; val[k " " $4] = $5; keys[k] = 1 }
  END {
    for (k in keys) {
      w = val[k " wall_s"]
      if (w > 0) {
        print k, "cpu_per_s", val[k " cpu_s"] / w
        print k, "sway_cpu_per_s", val[k " sway_cpu_s"] / w
        print k, "frames_per_s", val[k " swaps"] / w
        if (val[k " swaps"] > 0) print k, "frame_ms", w * 1000 / val[k " swaps"]
      }
    }
  }' "$records" | awk -v empty_rows=0 "$round_stats_awk"'
  END {
    print "| Measure (headless sway, 60 Hz) | Median | Lowest round | Highest round | Rounds |"
    print "|---|---:|---:|---:|---:|"
    stat("minimal", "frames_per_s", "", "", "frames per s, minimal", "%.1f")
    stat("minimal", "frame_ms", "", "", "frame time ms, minimal", "%.2f")
    stat("minimal", "cpu_per_s", "", "", "CPU per wall s, minimal (process)", "%.3f")
    stat("minimal", "sway_cpu_per_s", "", "", "CPU per wall s, sway while minimal runs", "%.3f")
    stat("layer", "frames_per_s", "", "", "frames per s, layer", "%.1f")
    stat("layer", "frame_ms", "", "", "frame time ms, layer", "%.2f")
    stat("layer", "cpu_per_s", "", "", "CPU per wall s, layer (process)", "%.3f")
    stat("layer", "sway_cpu_per_s", "", "", "CPU per wall s, sway while layer runs", "%.3f")
    stat("layer", "frame_ms", "minimal", "frame_ms", "frame time, layer / minimal", "%.3f")
    stat("command", "frames_per_s", "", "", "frames per s, command", "%.1f")
    stat("command", "frame_ms", "", "", "frame time ms, command", "%.2f")
    stat("command", "cpu_per_s", "", "", "CPU per wall s, command (process)", "%.3f")
    stat("command", "sway_cpu_per_s", "", "", "CPU per wall s, sway while command runs", "%.3f")
    stat("command", "frame_ms", "minimal", "frame_ms", "frame time, command / minimal", "%.3f")
    stat("command", "cpu_per_s", "minimal", "cpu_per_s", "CPU per wall s, command / minimal (process)", "%.3f")
    stat("command", "sway_cpu_per_s", "minimal", "sway_cpu_per_s", "CPU per wall s of sway, command / minimal", "%.3f")
    stat("command", "frame_ms", "layer", "frame_ms", "frame time, command / layer", "%.3f")
    stat("command", "cpu_per_s", "layer", "cpu_per_s", "CPU per wall s, command / layer (process)", "%.3f")
    stat("command", "sway_cpu_per_s", "layer", "sway_cpu_per_s", "CPU per wall s of sway, command / layer", "%.3f")
  }' | tee "$results/table.md"

# One traced run of each (not timed: the protocol log costs the program time of its own).
if [ "$tracing" = 1 ]; then
  traced() {  # label command...: its WAYLAND_DEBUG log and the trace's figures, one line
    local label=$1
    shift
    WAYLAND_DEBUG=1 "$@" >/dev/null 2>"$results/trace-$label.log" || echo "  traced $label failed" >&2
    echo "trace $label: $(awk -f "$root/bench/wayland_trace.awk" "$results/trace-$label.log" | tr '\n' ' ')"
  }
  {
    echo "load $(cut -d' ' -f1 /proc/loadavg)"
    traced minimal "$bin/wayland_minimal" seconds "$seconds"
    traced layer "$bin/wayland_minimal" layer seconds "$seconds"
    traced saver "$bin/saver_paced" paced "$seconds" steady trace
  } | tee "$results/trace.txt"
fi
echo >&2
echo "Records: $records; table: $results/table.md; whole run: $(($(date +%s) - started)) s" >&2
