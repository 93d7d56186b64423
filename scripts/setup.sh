#!/usr/bin/env bash
# Installs the Debian 12 packages Lumiko needs to build, run and test (only those missing), and
# generates the Polish locale the text tests format numbers in (once). Runs apt-get and localedef
# as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgl-dev libgl1-mesa-dri libglu1-mesa-dev libx11-dev libjpeg-dev libpng-dev
  libpango1.0-dev libcairo2-dev
  fonts-dejavu-core
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils imagemagick xmlstarlet
  xserver-xephyr libxrandr-dev libxinerama-dev libxext-dev libxss-dev
  libxkbcommon-dev libxtst-dev
  libwayland-dev libwayland-bin wayland-protocols libegl-dev libegl1-mesa-dev
  sway grim wtype swaybg
  kwin-wayland libglib2.0-dev
  xserver-xorg-core xserver-xorg-video-dummy
  mingw-w64 wine wine64
  xscreensaver dpkg-dev zip lintian man-db
  nsis
  openbox i3-wm xfwm4 xfconf dbus-daemon
  xsecurelock i3lock swaylock xss-lock xautolock
  nlohmann-json3-dev
  locales
  # 32-bit Windows programs (the x86 module, the installer) run under Debian's 32-bit Wine, beside
  # the 64-bit one through multiarch; WGL finds no pixel format without the 32-bit Mesa.
  wine32:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386 libgl1:i386
  # 32-bit Wine only recommends the X libraries it loads at run time: without them it sees one
  # monitor (Xinerama, RandR) and draws without XRender, and the x86 module's pictures come out wrong.
  libxinerama1:i386 libxrandr2:i386 libxrender1:i386 libxi6:i386 libxcursor1:i386
  libxcomposite1:i386 libxfixes3:i386
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qx 'pl_PL.utf8'; then
  echo "Generating the pl_PL.UTF-8 locale"
  $sudo localedef -i pl_PL -c -f UTF-8 -A /usr/share/locale/locale.alias pl_PL.UTF-8
fi
