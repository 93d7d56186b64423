#!/usr/bin/env bash
# Installs the Debian 12 packages Lumiko needs (only those missing), for one of two sets:
#   setup.sh run    building the program and running it (scripts/run.sh): compilers, the
#                   libraries it links, and the virtual X server and tools the quick start uses
#   setup.sh test   the run set and everything the tests use (scripts/test.sh, the default):
#                   GoogleTest, the desks and lockers the saver is tried on, MinGW-w64 and Wine,
#                   NSIS and lintian for the packages; it adds the i386 architecture for 32-bit
#                   Wine and generates the Polish locale the text tests format numbers in (once)
# Runs apt-get, dpkg and localedef as root, or through sudo.
set -euo pipefail
set_name=${1:-test}

run_packages=(
  build-essential cmake pkg-config
  libgl-dev libgl1-mesa-dri libglu1-mesa-dev libx11-dev libjpeg-dev
  libpango1.0-dev libcairo2-dev
  fonts-dejavu-core
  libxrandr-dev libxinerama-dev libxext-dev
  libxkbcommon-dev libxtst-dev
  libwayland-dev libwayland-bin wayland-protocols libegl-dev libegl1-mesa-dev
  # Without a display the quick start runs the saver on Xvfb and saves a screenshot.
  xvfb xauth xdotool x11-utils x11-apps imagemagick
)

test_packages=(
  "${run_packages[@]}"
  libpng-dev
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  x11-xserver-utils xmlstarlet
  xserver-xephyr libxss-dev
  sway grim wtype swaybg
  kwin-wayland libglib2.0-dev
  xserver-xorg-core xserver-xorg-video-dummy
  mingw-w64 wine wine64
  xscreensaver dpkg-dev zip lintian man-db
  nsis
  openbox i3-wm xfwm4 xfconf dbus-daemon
  xsecurelock i3lock swaylock swayidle xss-lock xautolock
  # MATE's screen saver runs the installed package; it reads its settings through dconf.
  mate-screensaver dconf-gsettings-backend
  # GTK, and so MATE, sees several monitors only as RandR outputs: Xvnc makes one per screen.
  tigervnc-standalone-server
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

case $set_name in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Only the test set holds 32-bit packages: the run set leaves the machine's architectures alone.
  if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "$set_name" = test ] && ! locale -a 2>/dev/null | grep -qx 'pl_PL.utf8'; then
  echo "Generating the pl_PL.UTF-8 locale"
  $sudo localedef -i pl_PL -c -f UTF-8 -A /usr/share/locale/locale.alias pl_PL.UTF-8
fi
