#!/usr/bin/env bash
# Builds the packages into dist/ (DIST_DIR overrides):
#   lumiko_<version>_amd64.deb       the Linux program and XScreenSaver's files, made by CPack from
#                                    the install rules; dependencies computed by dpkg-shlibdeps
#   Lumiko-<version>-setup.exe       the Windows installer (NSIS, packaging/windows/): the module
#                                    that fits the system into System32, an uninstaller
#   Lumiko-<version>-windows.zip     both Windows modules (64-bit and 32-bit) and an install text
# `package.sh deb`, `package.sh setup` or `package.sh zip` makes only that one. Builds first
# (BUILD_DIR overrides build/; the Windows modules as scripts/build-windows.sh does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
dist=${DIST_DIR:-$root/dist}
kinds=${*:-deb setup zip}
mkdir -p "$dist"

BUILD_DIR=$build bash "$root/scripts/build.sh"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || { echo "no version in $build/CPackConfig.cmake" >&2; exit 1; }

for kind in $kinds; do
  case $kind in
    deb)
      work=$(mktemp -d)
      (cd "$build" && cpack -G DEB -B "$work" >/dev/null)
      mv "$work"/lumiko_"$version"_*.deb "$dist/"
      rm -rf "$work"
      echo "Built $(ls "$dist"/lumiko_"$version"_*.deb)"
      ;;
    setup)
      bash "$root/scripts/build-windows.sh"
      rm -f "$dist/Lumiko-$version-setup.exe"
      BUILD_DIR=$build bash "$root/packaging/windows/build-setup.sh" "$dist/Lumiko-$version-setup.exe"
      echo "Built $dist/Lumiko-$version-setup.exe"
      ;;
    zip)
      bash "$root/scripts/build-windows.sh"
      work=$(mktemp -d)
      mkdir -p "$work/Lumiko-$version/64-bit" "$work/Lumiko-$version/32-bit"
      cp "${WIN64_BUILD_DIR:-$root/build-win64}/app/Lumiko.scr" "$work/Lumiko-$version/64-bit/"
      cp "${WIN32_BUILD_DIR:-$root/build-win32}/app/Lumiko.scr" "$work/Lumiko-$version/32-bit/"
      # Windows' own line ends, so Notepad shows the lines as lines.
      sed -e "s/<version>/$version/" -e 's/$/\r/' "$root/resources/windows-install.txt" >"$work/Lumiko-$version/INSTALL.txt"
      rm -f "$dist/Lumiko-$version-windows.zip"
      (cd "$work" && zip -qr -X "$dist/Lumiko-$version-windows.zip" "Lumiko-$version")
      rm -rf "$work"
      echo "Built $dist/Lumiko-$version-windows.zip"
      ;;
    *)
      echo "usage: package.sh [deb] [setup] [zip]" >&2
      exit 2
      ;;
  esac
done
