#!/usr/bin/env bash
# Configures and builds Lumiko for Linux into build/ (BUILD_DIR overrides): everything, or only the
# targets named (scripts/build.sh lumiko builds the program and what it loads at run time).
# LUMIKO_TESTS=OFF configures without the tests (and so without GoogleTest and the tests' other
# libraries), as the quick start does; given every time, so a build tree configured one way is
# configured the other way again when asked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DLUMIKO_TESTS=${LUMIKO_TESTS:-ON}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
