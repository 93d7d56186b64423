#!/usr/bin/env bash
# Builds the packages into dist/ (DIST_DIR overrides):
#   lumiko_<version>_amd64.deb       the Linux program, XScreenSaver's and MATE's files, made by
#                                    CPack from the install rules, built as Debian builds (below);
#                                    dependencies computed by dpkg-shlibdeps
#   Lumiko-<version>-setup.exe       the Windows installer (NSIS, packaging/windows/): the module
#                                    that fits the system into System32, an uninstaller
#   Lumiko-<version>-windows.zip     both Windows modules (64-bit and 32-bit) and an install text
# `package.sh deb`, `package.sh setup` or `package.sh zip` makes only that one. The Windows ones
# build first (BUILD_DIR overrides build/; the Windows modules as scripts/build-windows.sh does).
# The Debian package's program is built in a tree of its own (DEB_BUILD_DIR, build-deb/ by
# default) with Debian's build flags, as dpkg-buildflags gives them with every hardening option
# (fortify, stack protector, format security, full RELRO with immediate binding), no flags of the
# build type and no tests; its files are stripped as dh_strip strips them
# (packaging/debian/strip.cmake).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
deb_build=${DEB_BUILD_DIR:-$root/build-deb}
dist=${DIST_DIR:-$root/dist}
kinds=${*:-deb setup zip}
mkdir -p "$dist"

# The version the build tree's CPack configuration names.
version_of() {
  local version
  version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$1/CPackConfig.cmake")
  [ -n "$version" ] || { echo "no version in $1/CPackConfig.cmake" >&2; exit 1; }
  echo "$version"
}

# In a subshell of its own: the flags are exported for this tree's compilers alone.
build_deb_tree() (
  # dpkg-buildflags from the source folder: its file-prefix map makes the build paths relative.
  flags=$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)
  eval "$flags"
  # CMake takes no preprocessor flags of their own: Debian's build of a CMake project puts them
  # in the compilers' flags.
  cmake -S "$root" -B "$deb_build" -DCMAKE_BUILD_TYPE=None -DLUMIKO_TESTS=OFF \
    "-DCMAKE_C_FLAGS=$CFLAGS $CPPFLAGS" "-DCMAKE_CXX_FLAGS=$CXXFLAGS $CPPFLAGS" \
    "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS" "-DCMAKE_SHARED_LINKER_FLAGS=$LDFLAGS" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$LDFLAGS" >/dev/null
  cmake --build "$deb_build" -j"$(nproc)" >/dev/null
)

case " $kinds " in
  *" setup "* | *" zip "*) BUILD_DIR=$build bash "$root/scripts/build.sh" ;;
esac

for kind in $kinds; do
  case $kind in
    deb)
      build_deb_tree
      version=$(version_of "$deb_build")
      work=$(mktemp -d)
      (cd "$deb_build" && cpack -G DEB -B "$work" >/dev/null)
      mv "$work"/lumiko_"$version"_*.deb "$dist/"
      rm -rf "$work"
      echo "Built $(ls "$dist"/lumiko_"$version"_*.deb)"
      ;;
    setup)
      version=$(version_of "$build")
      bash "$root/scripts/build-windows.sh"
      rm -f "$dist/Lumiko-$version-setup.exe"
      BUILD_DIR=$build bash "$root/packaging/windows/build-setup.sh" "$dist/Lumiko-$version-setup.exe"
      echo "Built $dist/Lumiko-$version-setup.exe"
      ;;
    zip)
      version=$(version_of "$build")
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
