#!/usr/bin/env bash
# Builds Lumiko.scr for Windows with MinGW-w64: x86-64 into build-win64/, i686 into build-win32/
# (WIN64_BUILD_DIR, WIN32_BUILD_DIR override). Sets up first what the cross build needs:
# libjpeg (IJG API) from Debian's libjpeg-turbo source package, built static for each target into
# build-win-deps/ (WIN_DEPS_DIR overrides) and kept there for the next build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${WIN_DEPS_DIR:-$root/build-win-deps}
win64=${WIN64_BUILD_DIR:-$root/build-win64}
win32=${WIN32_BUILD_DIR:-$root/build-win32}
jobs=$(nproc)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

bash "$root/scripts/setup.sh" test

# A deb-src entry for every deb entry of this release, so apt-get source finds the sources on the
# mirrors the machine already uses.
add_source_entries() {
  local codename list
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  list=/etc/apt/sources.list.d/lumiko-deb-src
  shopt -s nullglob
  local stanzas=""
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$list.sources" ] && continue
    stanzas+=$(awk -v RS= -v codename="$codename" '
      /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && $0 ~ ("(^|\\n)Suites:[^\\n]*[ \\t]" codename "([ \\t]|\\n|$)") {
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^Types:/) print "Types: deb-src"
          else if (lines[i] ~ /^Suites:/) print "Suites: " codename
          else if (lines[i] !~ /^#/) print lines[i]
        }
        print ""
      }' "$f")$'\n'
  done
  local oneline=""
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    oneline+=$(grep -E "^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+$codename[[:space:]]" "$f" |
               sed 's/^deb\([[:space:]]\)/deb-src\1/')$'\n' || true
  done
  shopt -u nullglob
  if [ -n "${stanzas//[[:space:]]/}" ]; then printf '%s\n' "$stanzas" | $sudo tee "$list.sources" >/dev/null; fi
  if [ -n "${oneline//[[:space:]]/}" ]; then printf '%s\n' "$oneline" | $sudo tee "$list.list" >/dev/null; fi
  $sudo apt-get update -qq
}

# The unpacked source tree (an interrupted unpack has no CMakeLists.txt yet and does not count).
jpeg_source() {
  local dir
  for dir in "$deps"/src/libjpeg-turbo-*/; do
    [ -f "$dir/CMakeLists.txt" ] && { echo "${dir%/}"; return; }
  done
}

fetch_jpeg_source() {
  [ -n "$(jpeg_source)" ] && return 0
  mkdir -p "$deps/src"
  if ! apt-get source --print-uris -qq libjpeg-turbo >/dev/null 2>&1; then
    echo "Adding deb-src entries to fetch libjpeg-turbo's source package"
    add_source_entries
  fi
  rm -rf "$deps"/src/libjpeg-turbo-*/
  (cd "$deps/src" && apt-get source -qq libjpeg-turbo >/dev/null 2>"$deps/src/apt-source.log") || {
    echo "apt-get source libjpeg-turbo failed (Debian's source packages must be reachable):" >&2
    cat "$deps/src/apt-source.log" >&2
    exit 1
  }
}

# libjpeg.a and its four public headers for one target, in $deps/jpeg-<arch>. Only the static
# library is built (the command-line tools would double the time) and put in place by hand, as
# its install step would lay it out: include/ and lib/.
build_jpeg() {
  local arch=$1
  local prefix=$deps/jpeg-$arch
  local build=$deps/build-jpeg-$arch
  [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ] && return 0
  local source
  source=$(jpeg_source)
  echo "Building libjpeg for $arch-w64-mingw32"
  cmake -S "$source" -B "$build" \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$arch" \
    -DCMAKE_C_COMPILER="$arch-w64-mingw32-gcc" -DCMAKE_RC_COMPILER="$arch-w64-mingw32-windres" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    >"$build.log" 2>&1 &&
  cmake --build "$build" -j"$jobs" --target jpeg-static >>"$build.log" 2>&1 || {
    tail -n 30 "$build.log" >&2
    exit 1
  }
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$build/jconfig.h" "$source/jerror.h" "$source/jmorecfg.h" "$source/jpeglib.h" "$prefix/include/"
  cp "$build/libjpeg.a" "$prefix/lib/"
}

# Lumiko.scr for one target, and the Windows tests' programs for it (run under Wine).
build_lumiko() {
  local arch=$1 dir=$2
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" \
    -DLUMIKO_JPEG_PREFIX="$deps/jpeg-$arch" -DLUMIKO_TESTS=ON >/dev/null
  cmake --build "$dir" -j"$jobs"
}

fetch_jpeg_source
build_jpeg x86_64
build_jpeg i686
build_lumiko x86_64 "$win64"
build_lumiko i686 "$win32"
echo "Built $win64/app/Lumiko.scr and $win32/app/Lumiko.scr"
