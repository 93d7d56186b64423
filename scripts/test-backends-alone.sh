#!/usr/bin/env bash
# Each Linux backend alone: the program configured with LUMIKO_BACKENDS=x11 and =wayland (into
# build-x11/ and build-wayland/; BUILD_DIR_X11, BUILD_DIR_WAYLAND override), built with the tests of
# that backend that run in process (the other tests run in scripts/test.sh's build with both), and
# those tests run: X11's display tests, with the backend contract's cases, on a virtual X server of
# their own; Wayland's pieces, its contract cases and the program on a headless sway of their own.
# A backend that needs a library of another's, or a test that needs a backend not built, shows here.
# Prints how long it took; fails when a build or a test fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
started=$(date +%s)
status=0
source "$root/scripts/xvfb.sh"
trap stop_virtual_display EXIT

alone() {  # backend build-dir ctest-selection (-L label or -R regex) targets...
  local backend=$1 dir=$2 select=$3 tests=$4
  shift 4
  local targets=()
  for target in lumiko "$@"; do targets+=(--target "$target"); done
  echo "== LUMIKO_BACKENDS=$backend"
  local begun=$(date +%s)
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIKO_BACKENDS="$backend" >/dev/null &&
    cmake --build "$dir" -j"$(nproc)" "${targets[@]}" >/dev/null || {
    echo "FAIL the build with LUMIKO_BACKENDS=$backend"
    cmake --build "$dir" -j1 "${targets[@]}" 2>&1 | grep -E "error|undefined" | head -n 20
    status=1
    return
  }
  echo "built in $(($(date +%s) - begun)) s"
  begun=$(date +%s)
  ctest --test-dir "$dir" --output-on-failure -j1 "$select" "$tests" || status=1
  echo "tested in $(($(date +%s) - begun)) s"
}

start_virtual_display "${LUMIKO_TEST_SCREEN:-1920x1080x24}"
alone x11 "${BUILD_DIR_X11:-$root/build-x11}" -L display lumiko_display_tests
stop_virtual_display
alone wayland "${BUILD_DIR_WAYLAND:-$root/build-wayland}" -R \
  '^(wayland|wayland_contract|FramesResume\..*|BoxModule\..*|MissingGlobals\..*|WaylandClose\..*|SaverOnSway\.EachOutputShowsItsOwnCubeTheDragTurnsThemAndAKeyEnds)$' \
  lumiko_wayland_tests lumiko_wayland_contract_tests lumiko_wayland_backend_tests lumiko_wayland_e2e_tests \
  lumiko_box_tests

echo "Each backend alone took $(($(date +%s) - started)) s"
exit $status
