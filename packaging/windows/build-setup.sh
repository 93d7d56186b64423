#!/usr/bin/env bash
# Makes the Windows installer with NSIS from the built modules:
#   build-setup.sh OUT_FILE [TARGET]
# TARGET is NSIS's: x86-unicode (the default, what is shipped: it runs on 32- and 64-bit Windows)
# or amd64-unicode (the same script as a 64-bit program, which the tests run where no 32-bit
# program can run). The product's name, publisher and version come from the modules' own version
# information, read by lumiko_version_defines of the Linux build (BUILD_DIR, build/ by default).
# Expects the modules built (scripts/build-windows.sh; WIN64_BUILD_DIR, WIN32_BUILD_DIR as there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: build-setup.sh OUT_FILE [TARGET]}
target=${2:-x86-unicode}
build=${BUILD_DIR:-$root/build}
module64=${WIN64_BUILD_DIR:-$root/build-win64}/app/Lumiko.scr
module32=${WIN32_BUILD_DIR:-$root/build-win32}/app/Lumiko.scr

command -v makensis >/dev/null || { echo "makensis is missing (Debian package nsis)" >&2; exit 1; }
cmake --build "$build" --target lumiko_version_defines >/dev/null
defines=()
while IFS= read -r line; do defines+=("-D$line"); done < <("$build/packaging/windows/lumiko_version_defines" "$module64" "$module32")
[ ${#defines[@]} -gt 0 ] || exit 1

mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The welcome and finish pages show the preview's emblem on the saver's black, at the pages' size.
command -v convert >/dev/null || { echo "convert is missing (Debian package imagemagick)" >&2; exit 1; }
picture=$work/welcome.bmp
convert "$root/resources/Form3_Image1.jpg" -resize 164x164 -background black -gravity center \
  -extent 164x314 -type TrueColor BMP3:"$picture"
kib() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
# -V2: warnings and errors only; -WX: a warning is an error.
LC_ALL=C.UTF-8 makensis -V2 -WX -INPUTCHARSET UTF8 "${defines[@]}" \
  "-DTARGET=$target" "-DMODULE64=$module64" "-DMODULE32=$module32" "-DICON=$root/resources/Lumiko.ico" \
  "-DMODULE64_KB=$(kib "$module64")" "-DMODULE32_KB=$(kib "$module32")" "-DPICTURE=$picture" \
  "-DOUT_FILE=$out" "$root/packaging/windows/Lumiko.nsi"
