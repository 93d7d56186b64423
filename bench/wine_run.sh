#!/usr/bin/env bash
# The Windows figures under Wine: floor 2 in plain Win32 + WGL against the saver, side by side in
# one run, on a virtual X server of each size. Builds the 64-bit Windows programs with
# -DLUMIKO_BENCH=ON into build-win64-bench/ (libjpeg from build-win-deps/, which
# scripts/build-windows.sh makes), then per size runs rounds of: frames back to back (floor 2,
# the saver in-process) and paced runs on the 10 ms timer (floor 2, the saver's own loop,
# Lumiko.scr /s, the saver's loop after the display-off notification). The order inside each group flips every round. Ends with a markdown table of
# ratios taken inside each round: the median over the rounds, with the lowest and highest round.
#
# CPU is measured two ways, each the same for both sides of a ratio:
#   - in-process: GetProcessTimes over the paced loop (floor 2 and the saver's loop program);
#   - from Linux: utime + stime of the wine process (/proc/PID/stat, all its threads) over
#     BENCH_PACED_SECONDS of wall time from the moment the window is on the X server (floor 2 and
#     the real Lumiko.scr /s, which can report nothing itself).
#
# Settings (environment): WINE_BENCH_BUILD_DIR (build-win64-bench/), WIN_DEPS_DIR (build-win-deps/),
# BENCH_ROUNDS (5), BENCH_PACED_SECONDS (10), BENCH_SIZES ("1024x768 1920x1080"). Records and the
# table go to $WINE_BENCH_BUILD_DIR/results/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WINE_BENCH_BUILD_DIR:-$root/build-win64-bench}
deps=${WIN_DEPS_DIR:-$root/build-win-deps}
rounds=${BENCH_ROUNDS:-5}
paced=${BENCH_PACED_SECONDS:-10}
sizes=${BENCH_SIZES:-1024x768 1920x1080}

if [ ! -f "$deps/jpeg-x86_64/lib/libjpeg.a" ]; then
  WIN_DEPS_DIR=$deps bash "$root/scripts/build-windows.sh"
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DLUMIKO_JPEG_PREFIX="$deps/jpeg-x86_64" \
  -DLUMIKO_TESTS=OFF -DLUMIKO_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target lumiko wine_floor_scene saver_frames saver_paced >/dev/null

bin=$build/bench
scr=$build/app/Lumiko.scr
source "$root/bench/common.sh"
start_records "$build/results"

source "$root/bench/wine_common.sh"
# A prefix of our own: the tests' prefix and its wineserver stay out of the figures.
export WINEPREFIX=$build/wineprefix
trap stop_all EXIT

frames=0
f_floor2() { record floor2 "$wine" "$bin/wine_floor_scene.exe" frames "$frames"; }
f_saver() { record saver "$wine" "$bin/saver_frames.exe" frames "$frames"; }
# Floor 2 runs 3 s longer than measured from outside, so the measured span ends inside its loop.
p_floor2() { outside floor2_paced '^floor_scene$' run "$bin/wine_floor_scene.exe" paced $((paced + 3)); }
p_saver() { record saver_paced "$wine" "$bin/saver_paced.exe" paced "$paced"; }
# The saver's loop after the system's display-off notification (sent to its window in-process).
p_asleep() { record saver_asleep "$wine" "$bin/saver_paced.exe" paced "$paced" asleep; }
p_lumiko() { outside lumiko_paced '^OpenGL' stop "$scr" /s; }

started=$(date +%s)
for size in $sizes; do
  frames=$(frames_for "$size")
  start_virtual_display "${size}x24"
  [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i >/dev/null 2>&1
  echo "== $size on $DISPLAY: $rounds rounds, $frames frames a run, paced runs of ${paced}s" >&2
  for ((round = 1; round <= rounds; round++)); do
    record_load
    in_turn f_floor2 f_saver
    in_turn p_floor2 p_saver p_lumiko p_asleep
    echo "   round $round done ($(($(date +%s) - started)) s so far)" >&2
  done
  # Wine's desktop process holds this display: it goes with it.
  stop_all
done

# The table: per size and measure, the median over the rounds with the lowest and highest round.
awk '
  { v[$1 " " $2 " " $3 " " $4] = $5; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } if ($2 > maxr) maxr = $2 }
  function stat(size, num_l, num_k, den_l, den_k, label, fmt,   r, a, b, m, vals, c, i, j, t) {
    c = 0
    for (r = 1; r <= maxr; r++) {
      a = v[size " " r " " num_l " " num_k]
      if (a == "") continue
      if (den_l != "") { b = v[size " " r " " den_l " " den_k]; if (b == "" || b + 0 == 0) continue; a = a / b }
      vals[++c] = a + 0
    }
    if (c == 0) { printf "| %s | %s | - | - | - | 0 |\n", size, label; return }
    for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (vals[j] < vals[i]) { t = vals[i]; vals[i] = vals[j]; vals[j] = t }
    m = c % 2 ? vals[(c + 1) / 2] : (vals[c / 2] + vals[c / 2 + 1]) / 2
    printf "| %s | %s | " fmt " | " fmt " | " fmt " | %d |\n", size, label, m, vals[1], vals[c], c
  }
  END {
    print "| Size | Measure | Median | Lowest round | Highest round | Rounds |"
    print "|---|---|---:|---:|---:|---:|"
    for (i = 1; i <= n; i++) {
      s = order[i]
      stat(s, "saver", "frame_ms", "floor2", "frame_ms", "saver frame / WGL floor 2 frame (mean)", "%.2f")
      stat(s, "saver", "frame_best_ms", "floor2", "frame_best_ms", "saver frame / WGL floor 2 frame (best 10)", "%.2f")
      stat(s, "lumiko_paced", "cpu_per_s", "floor2_paced", "cpu_per_s", "CPU per wall s, Lumiko.scr /s / floor 2 (/proc)", "%.2f")
      stat(s, "saver_paced", "loop_cpu_per_s", "floor2_paced_self", "loop_cpu_per_s", "CPU per wall s, saver loop / floor 2 (GetProcessTimes, in-process)", "%.2f")
      stat(s, "floor2", "frame_ms", "", "", "floor 2 frame, ms (mean)", "%.2f")
      stat(s, "saver", "frame_ms", "", "", "saver frame, ms (mean)", "%.2f")
      stat(s, "floor2_paced", "cpu_per_s", "", "", "floor 2 CPU per wall s (/proc)", "%.3f")
      stat(s, "lumiko_paced", "cpu_per_s", "", "", "Lumiko.scr /s CPU per wall s (/proc)", "%.3f")
      stat(s, "floor2_paced_self", "loop_cpu_per_s", "", "", "floor 2 CPU per wall s (GetProcessTimes)", "%.3f")
      stat(s, "saver_paced", "loop_cpu_per_s", "", "", "saver loop CPU per wall s (GetProcessTimes)", "%.3f")
      stat(s, "floor2_paced_self", "ticks_per_s", "", "", "floor 2 ticks per s", "%.1f")
      stat(s, "saver_paced", "ticks_per_s", "", "", "saver loop ticks per s", "%.1f")
      stat(s, "saver_paced", "frames_per_s", "", "", "saver loop frames per s", "%.1f")
      stat(s, "saver_paced", "refresh_hz", "", "", "refresh the saver paces to, Hz (0: unknown)", "%.1f")
      stat(s, "saver_asleep", "loop_cpu_per_s", "", "", "saver loop CPU per wall s, display off (GetProcessTimes)", "%.4f")
      stat(s, "saver_asleep", "frames_per_s", "", "", "saver loop frames per s, display off", "%.1f")
    }
  }' < <(awk '
    # Per-second figures from the paced runs: ticks and in-process CPU over the loop time.
    { print; k = $1 " " $2 " " $3; val[k " " $4] = $5; keys[k] = 1 }
    END {
      for (k in keys) if (val[k " seconds"] > 0) {
        print k, "ticks_per_s", val[k " ticks"] / val[k " seconds"]
        print k, "loop_cpu_per_s", val[k " loop_cpu_s"] / val[k " seconds"]
        print k, "frames_per_s", val[k " frames"] / val[k " seconds"]
      }
    }' "$records") | tee "$results/table.md"
echo >&2
echo "Records: $records; table: $results/table.md; whole run: $(($(date +%s) - started)) s" >&2
