#!/usr/bin/env bash
# The x86 module against the x64 one under Wine, side by side in one run, on a virtual X server of
# each size, both in one 64-bit Wine prefix (the x86 one under WOW64). Builds both targets with
# -DLUMIKO_BENCH=ON into build-win64-bench/ and build-win32-bench/ (libjpeg from build-win-deps/,
# which scripts/build-windows.sh makes), then per size runs rounds of: frames back to back
# (saver_frames of each target, the saver in-process) and each target's Lumiko.scr /s stopped
# from outside after BENCH_PACED_SECONDS, its CPU time (utime + stime of the wine process, all its
# threads, /proc) over that wall time. The order inside each group flips every round. Ends with a
# markdown table: per size, each module's figure and the x86 / x64 ratio taken inside each round,
# the median over the rounds with the lowest and highest round. A figure to read, not a target.
#
# Needs 32-bit Wine (scripts/setup.sh installs it) and a kernel that runs 32-bit programs.
# Settings (environment): WINE_BENCH_BUILD_DIR (build-win64-bench/), WINE32_BENCH_BUILD_DIR
# (build-win32-bench/), WIN_DEPS_DIR (build-win-deps/), BENCH_ROUNDS (5), BENCH_PACED_SECONDS
# (10), BENCH_SIZES ("1024x768 1920x1080"). Records and the table go to
# $WINE_BENCH_BUILD_DIR/results-bits/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build64=${WINE_BENCH_BUILD_DIR:-$root/build-win64-bench}
build32=${WINE32_BENCH_BUILD_DIR:-$root/build-win32-bench}
deps=${WIN_DEPS_DIR:-$root/build-win-deps}
rounds=${BENCH_ROUNDS:-5}
paced=${BENCH_PACED_SECONDS:-10}
sizes=${BENCH_SIZES:-1024x768 1920x1080}

source "$root/bench/common.sh"
source "$root/bench/wine_common.sh"
wine64=$wine
if ! why=$("$wine32" --version 2>&1); then
  echo "32-bit programs do not run on this machine: $why" >&2
  exit 1
fi

if [ ! -f "$deps/jpeg-x86_64/lib/libjpeg.a" ] || [ ! -f "$deps/jpeg-i686/lib/libjpeg.a" ]; then
  WIN_DEPS_DIR=$deps bash "$root/scripts/build-windows.sh"
fi
for target in "x86_64 $build64" "i686 $build32"; do
  arch=${target%% *} build=${target#* }
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" -DLUMIKO_JPEG_PREFIX="$deps/jpeg-$arch" \
    -DLUMIKO_TESTS=OFF -DLUMIKO_BENCH=ON >/dev/null
  cmake --build "$build" -j"$(nproc)" --target lumiko saver_frames >/dev/null
done

start_records "$build64/results-bits"
# A 64-bit prefix of our own with its 32-bit half: one made before 32-bit Wine was installed has
# an empty syswow64 and is made anew.
export WINEPREFIX=$build64/wineprefix-bits
if [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
  rm -rf "$WINEPREFIX"
fi
trap stop_all EXIT

frames=0
f_x64() { record x64 "$wine64" "$build64/bench/saver_frames.exe" frames "$frames"; }
f_x86() { record x86 "$wine32" "$build32/bench/saver_frames.exe" frames "$frames"; }
p_x64() { wine=$wine64 outside x64_paced '^OpenGL' stop "$build64/app/Lumiko.scr" /s; }
p_x86() { wine=$wine32 outside x86_paced '^OpenGL' stop "$build32/app/Lumiko.scr" /s; }

started=$(date +%s)
for size in $sizes; do
  frames=$(frames_for "$size")
  start_virtual_display "${size}x24"
  [ -f "$WINEPREFIX/system.reg" ] || "$wine64" wineboot -i >/dev/null 2>&1
  echo "== $size on $DISPLAY: $rounds rounds, $frames frames a run, /s runs of ${paced}s" >&2
  for ((round = 1; round <= rounds; round++)); do
    record_load
    in_turn f_x64 f_x86
    in_turn p_x64 p_x86
    echo "   round $round done ($(($(date +%s) - started)) s so far)" >&2
  done
  # Wine's desktop process holds this display: it goes with it.
  stop_all
done

{
  echo "| Size | Measure | Median | Lowest round | Highest round | Rounds |"
  echo "|---|---|---:|---:|---:|---:|"
  for size in $sizes; do
    awk -v size="$size" '$1 == size' "$records" |
      awk -v size="$size" -v empty_rows=1 "$round_stats_awk"'
        END {
          stat("x64", "frame_ms", "", "", size " | x64 saver frame, ms (mean)", "%.2f")
          stat("x86", "frame_ms", "", "", size " | x86 saver frame, ms (mean)", "%.2f")
          stat("x86", "frame_ms", "x64", "frame_ms", size " | frame x86 / x64 (mean)", "%.2f")
          stat("x86", "frame_best_ms", "x64", "frame_best_ms", size " | frame x86 / x64 (best 10)", "%.2f")
          stat("x64_paced", "cpu_per_s", "", "", size " | x64 Lumiko.scr /s CPU per wall s", "%.3f")
          stat("x86_paced", "cpu_per_s", "", "", size " | x86 Lumiko.scr /s CPU per wall s", "%.3f")
          stat("x86_paced", "cpu_per_s", "x64_paced", "cpu_per_s", size " | CPU per wall s x86 / x64", "%.2f")
        }'
  done
} | tee "$results/table.md"
echo >&2
echo "Records: $records; table: $results/table.md; whole run: $(($(date +%s) - started)) s" >&2
