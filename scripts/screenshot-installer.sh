#!/usr/bin/env bash
# Pictures of the Windows installer's pages as a person sees them, on a Polish system and on an
# English one: the shipped Lumiko-<version>-setup.exe run under Wine in a 64-bit prefix of its own,
# with openbox drawing the window frames, on a virtual X server of its own. Per language: the
# welcome page, the components page, the finish page and the uninstaller's two pages (confirm,
# done), saved as <lang>-<n>-<page>.png in OUT_DIR (build-win64/installer-pages/ by default); the Polish
# welcome page also as docs/installer-welcome-pl.png for the README.
#
# Wine takes the system's language from the Unix locale: the Polish one is made for the run
# (localedef, into a scratch folder). Where this machine runs no 32-bit program, the same script
# built as a 64-bit program is pictured instead (its pages are the same) and the script says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${OUT_DIR:-${WIN64_BUILD_DIR:-$root/build-win64}/installer-pages}
work=$(mktemp -d)
mkdir -p "$out" "$root/docs"

bash "$root/scripts/package.sh" setup >/dev/null
setup=$(ls "${DIST_DIR:-$root/dist}"/Lumiko-*-setup.exe)
wine64=/usr/lib/wine/wine64
loader=/usr/lib/wine/wine
if ! "$loader" --version >/dev/null 2>&1; then
  echo "This machine runs no 32-bit program: picturing the same installer built as a 64-bit program" >&2
  setup=$work/Lumiko-setup-amd64.exe
  bash "$root/packaging/windows/build-setup.sh" "$setup" amd64-unicode
  loader=$wine64
fi

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset LANG LANGUAGE
source "$root/scripts/xvfb.sh"
wm=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT
start_virtual_display 1024x768x24
openbox >"$work/openbox.log" 2>&1 &
wm=$!
LC_ALL=C.UTF-8 "$wine64" wineboot -i >/dev/null 2>&1
mkdir -p "$work/locale"
localedef -i pl_PL -f UTF-8 "$work/locale/pl_PL.UTF-8"

# Waits up to $2 seconds for a shown window whose name matches $1; prints its id.
wait_window() {
  local i w
  for i in $(seq 1 $(($2 * 5))); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  echo "no window named like '$1'" >&2
  return 1
}

# Saves window $1 with its frame as $2 once it shows something other than picture $3 (the page
# before; "" for none) and has stopped changing; a minute at most.
picture() {
  local window=$1 file=$2 before=$3 i
  import -window "$window" -frame "$work/last.png"
  for i in $(seq 1 120); do
    sleep 0.5
    mv "$work/last.png" "$work/previous.png"
    import -window "$window" -frame "$work/last.png" 2>/dev/null || continue
    [ "$(compare -metric AE "$work/previous.png" "$work/last.png" null: 2>&1)" = 0 ] || continue
    [ -z "$before" ] || [ "$(compare -metric AE "$before" "$work/last.png" null: 2>&1)" != 0 ] || continue
    cp "$work/last.png" "$file"
    echo "Saved $file"
    return 0
  done
  echo "window $window did not settle for $file" >&2
  return 1
}

press() {
  xdotool windowactivate --sync "$1" key "$2"
}

# The pages in language $1 on a system of locale $2; window names $3 (installer), $4 (uninstaller).
pages() {
  local lang=$1 locale=$2 window
  env LOCPATH="$work/locale" LC_ALL="$locale" "$loader" "$setup" >/dev/null 2>&1 &
  window=$(wait_window "$3" 60)
  picture "$window" "$out/$lang-1-welcome.png" ""
  press "$window" Return
  picture "$window" "$out/$lang-2-components.png" "$out/$lang-1-welcome.png"
  press "$window" Return
  picture "$window" "$out/$lang-3-finish.png" "$out/$lang-2-components.png"
  # Finishing would open the Screen Saver Settings, which Wine lacks: the installer is ended here.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  env LOCPATH="$work/locale" LC_ALL="$locale" "$loader" "$WINEPREFIX/drive_c/Program Files/Lumiko/uninstall.exe" >/dev/null 2>&1 &
  window=$(wait_window "$4" 60)
  picture "$window" "$out/$lang-4-uninstall.png" ""
  press "$window" Return
  picture "$window" "$out/$lang-5-uninstalled.png" "$out/$lang-4-uninstall.png"
  press "$window" Return
  wineserver -w 2>/dev/null || true
}

pages pl pl_PL.UTF-8 '^Instalator Wygaszacza ekranu Lumiko$' 'Lumiko'
pages en C.UTF-8 '^Wygaszacz ekranu Lumiko Setup$' 'Lumiko'
cp "$out/pl-1-welcome.png" "$root/docs/installer-welcome-pl.png"
echo "Saved $root/docs/installer-welcome-pl.png"
