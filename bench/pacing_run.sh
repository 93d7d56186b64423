#!/usr/bin/env bash
# Frame pacing on a real X server with a 60 Hz monitor: Xorg with the dummy driver at 1920x1080
# (tests/fixtures/xorg-dummy-1920x1080.conf; Xorg runs it as root only), GLX on llvmpipe. Per
# round, side by side in alternating order, BENCH_PACED_SECONDS (10) of:
#   - the saver's own loop paced (saver_paced, from the start, as lumiko /s runs) and unpaced
#     (the same with every frame drawn at once: the program before frame pacing);
#   - the same loop with the displays asleep (the DPMS answer the program acts on, given through
#     the test hook: the dummy driver has no DPMS);
#   - the shipped `lumiko /s`, stopped from outside after the same time.
# Ends with a markdown table: the median over the rounds with the lowest and highest round.
#
# Settings (environment): BENCH_BUILD_DIR (build-bench/), BENCH_ROUNDS (5), BENCH_PACED_SECONDS
# (10). Records and the table go to $BENCH_BUILD_DIR/results-pacing/. About 3 minutes with 5 rounds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-bench}
rounds=${BENCH_ROUNDS:-5}
paced=${BENCH_PACED_SECONDS:-10}

[ "$(id -u)" -eq 0 ] || { echo "Xorg with the dummy driver runs as root only" >&2; exit 1; }
[ -x /usr/lib/xorg/Xorg ] && [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
  { echo "needs xserver-xorg-core and xserver-xorg-video-dummy (scripts/setup.sh)" >&2; exit 1; }

source "$root/bench/common.sh"
build_linux_bench "$build" lumiko saver_paced bench_measure
bin=$build/bench
start_records "$build/results-pacing"

# The server picks its own display number (-displayfd) and goes when the script ends.
xorg_dir=$(mktemp -d /tmp/lumiko-xorg-XXXXXX)
stop_xorg() {
  [ -n "${xorg_pid:-}" ] && kill "$xorg_pid" 2>/dev/null && wait "$xorg_pid" 2>/dev/null || true
  rm -rf "$xorg_dir"
}
trap stop_xorg EXIT
mkfifo "$xorg_dir/displayfd"
/usr/lib/xorg/Xorg -config "$root/tests/fixtures/xorg-dummy-1920x1080.conf" -configdir "$xorg_dir" \
  -logfile "$xorg_dir/Xorg.log" -noreset -nolisten tcp -displayfd 3 3>"$xorg_dir/displayfd" >/dev/null 2>&1 &
xorg_pid=$!
exec {fd}<"$xorg_dir/displayfd"
number=""
read -r -t 60 -u "$fd" number || true
exec {fd}<&-
[ -n "$number" ] || { echo "Xorg did not start (log: $xorg_dir/Xorg.log)" >&2; exit 1; }
export DISPLAY=":$number"
size=1920x1080@60

r_paced() { record paced "$bin/bench_measure" "$bin/saver_paced" paced "$paced"; }
r_unpaced() { record unpaced "$bin/bench_measure" "$bin/saver_paced" paced "$paced" unpaced; }
r_asleep() { record asleep "$bin/bench_measure" "$bin/saver_paced" paced "$paced" asleep; }
r_lumiko() { record lumiko "$bin/bench_measure" --stop-after "$paced" "$build/app/lumiko" /s; }

started=$(date +%s)
echo "== $size on $DISPLAY (Xorg, dummy driver): $rounds rounds of ${paced}s runs" >&2
for ((round = 1; round <= rounds; round++)); do
  record_load
  in_turn r_paced r_unpaced r_asleep r_lumiko
  echo "   round $round done ($(($(date +%s) - started)) s so far)" >&2
done

# Per-second figures of each run, then per measure the median over the rounds with the extremes.
awk '
  { print; k = $1 " " $2 " " $3; val[k " " $4] = $5; keys[k] = 1 }
  END {
    for (k in keys) {
      if (val[k " wall_s"] > 0) print k, "cpu_per_s", val[k " cpu_s"] / val[k " wall_s"]
      if (val[k " seconds"] > 0) {
        print k, "loop_cpu_per_s", val[k " loop_cpu_s"] / val[k " seconds"]
        print k, "frames_per_s", val[k " frames"] / val[k " seconds"]
        print k, "ticks_per_s", val[k " ticks"] / val[k " seconds"]
      }
    }
  }' "$records" | awk -v empty_rows=1 "$round_stats_awk"'
  END {
    print "| Measure (1920x1080, 60 Hz) | Median | Lowest round | Highest round | Rounds |"
    print "|---|---:|---:|---:|---:|"
    stat("paced", "cpu_per_s", "unpaced", "cpu_per_s", "CPU per wall s, paced / unpaced (process)", "%.3f")
    stat("paced", "loop_cpu_per_s", "unpaced", "loop_cpu_per_s", "CPU per wall s, paced / unpaced (loop)", "%.3f")
    stat("lumiko", "cpu_per_s", "unpaced", "cpu_per_s", "CPU per wall s, lumiko /s / unpaced loop (process)", "%.3f")
    stat("paced", "refresh_hz", "", "", "refresh the saver paces to, Hz", "%.2f")
    stat("paced", "frames_per_s", "", "", "frames per s, paced", "%.1f")
    stat("unpaced", "frames_per_s", "", "", "frames per s, unpaced", "%.1f")
    stat("paced", "ticks_per_s", "", "", "spin ticks per s, paced", "%.1f")
    stat("unpaced", "ticks_per_s", "", "", "spin ticks per s, unpaced", "%.1f")
    stat("asleep", "loop_cpu_per_s", "", "", "CPU per wall s, displays asleep (loop)", "%.4f")
    stat("asleep", "frames_per_s", "", "", "frames per s, displays asleep", "%.1f")
    stat("asleep", "ticks_per_s", "", "", "spin ticks per s, displays asleep", "%.1f")
    stat("paced", "cpu_per_s", "", "", "CPU per wall s, paced (process)", "%.3f")
    stat("unpaced", "cpu_per_s", "", "", "CPU per wall s, unpaced (process)", "%.3f")
  }' | tee "$results/table.md"
echo >&2
echo "Records: $records; table: $results/table.md; whole run: $(($(date +%s) - started)) s" >&2
