#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, display (real Xvfb + Mesa), end to end, the window
# construct/close cycles under LeakSanitizer, short fuzz runs, each Linux backend built alone with
# its tests, and the Windows modules under Wine.
# The Linux tests run on a virtual X server of their own (LUMIKO_TEST_SCREEN sets its size,
# 1920x1080x24 by default). Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" test
bash "$root/scripts/build.sh"

build=${BUILD_DIR:-$root/build}
fuzz_build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -DLUMIKO_FUZZ=ON -DLUMIKO_LEAKS=ON -DLUMIKO_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  "-DCMAKE_C_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer" >/dev/null
cmake --build "$fuzz_build" -j"$(nproc)" --target all

source "$root/scripts/xvfb.sh"
# Tests get a display of their own, so nothing on the user's screen is disturbed.
trap stop_virtual_display EXIT
start_virtual_display "${LUMIKO_TEST_SCREEN:-1920x1080x24}"

status=0
ctest --test-dir "$build" --output-on-failure -j1 || status=1
ctest --test-dir "$fuzz_build" --output-on-failure -j1 || status=1
# Each Linux backend alone (LUMIKO_BACKENDS=x11, =wayland): built, linked, its tests run.
bash "$root/scripts/test-backends-alone.sh" || status=1
# The Windows modules: built with MinGW-w64, run under Wine on an X server of their own.
bash "$root/scripts/test-windows.sh" || status=1
exit $status
