#!/usr/bin/env bash
# Builds Lumiko.scr for both targets (scripts/build-windows.sh) and tests both modules under Wine
# on a virtual X server of its own, each in the Windows it is built for (a Wine prefix of its
# own: 64-bit for the x64 module, 32-bit for the x86 one) with the test programs built with it:
# the Windows backend's own tests, the program in every mode, its keys and the mouse, two
# monitors (tests/win32/module_checks.sh); then both modules as files, and the installer that
# ships in both kinds of Windows: installed, installed again and uninstalled silently
# (tests/win32/installer_checks.sh). Prints "N passed, N failed" at the end and exits non-zero
# when anything failed.
#
# 32-bit programs need Debian's 32-bit Wine (scripts/setup.sh installs it) and a kernel that runs
# 32-bit programs; where the kernel does not, the x86 module's runs are reported as skipped, with
# the reason, and the installer is run as the same script built as a 64-bit program.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win64=${WIN64_BUILD_DIR:-$root/build-win64}
win32=${WIN32_BUILD_DIR:-$root/build-win32}
linux=${BUILD_DIR:-$root/build}
started=$(date +%s)

passed=0
failed=0
skipped=0
pass() {
  passed=$((passed + 1))
  echo "PASS $1"
}
fail() {
  failed=$((failed + 1))
  echo "FAIL $1${2:+: $2}"
}
skip() {
  skipped=$((skipped + 1))
  echo "SKIP $1: $2"
}
finish() {
  echo "Windows tests took $(($(date +%s) - started)) s"
  local summary="$passed passed, $failed failed"
  [ "$skipped" -eq 0 ] || summary+=", $skipped skipped"
  echo "$summary"
  [ "$failed" -eq 0 ]
  exit
}

if ! bash "$root/scripts/build-windows.sh"; then
  fail "build of Lumiko.scr"
  finish
fi
scr64=$win64/app/Lumiko.scr
scr32=$win32/app/Lumiko.scr

wine64=$(command -v wine64 || true)
[ -z "$wine64" ] && [ -x /usr/lib/wine/wine64 ] && wine64=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
if [ -z "$wine64" ]; then
  fail "wine64 found"
  finish
fi
# 32-bit programs run where 32-bit Wine is installed and the kernel runs 32-bit programs (some
# virtual machines' kernels refuse them: "Exec format error").
runs32=""
if why32=$("$wine32" --version 2>&1); then
  runs32=yes
else
  why32="this machine runs no 32-bit program ($(echo $why32 | tail -c 120))"
fi
# 32-bit Wine's X driver opens these at run time and, without one, quietly does less: one monitor
# over a two-head desktop (Xinerama, RandR), drawing without XRender, no pixel format without the
# GL. Debian only recommends most of them, so a machine may lack any: each is looked for first, so
# that a missing one fails here by name rather than later as a wrong picture.
wine32_x_libraries=(libXinerama.so.1 libXrandr.so.2 libXrender.so.1 libXi.so.6 libXcursor.so.1
                    libXcomposite.so.1 libXfixes.so.3 libXxf86vm.so.1 libXext.so.6 libGL.so.1)
if [ -n "$runs32" ]; then
  loadable=$(/sbin/ldconfig -p 2>/dev/null | sed -n 's/^[[:space:]]*\([^ ]*\) (libc6) =>.*/\1/p')
  for library in "${wine32_x_libraries[@]}"; do
    if grep -qxF "$library" <<<"$loadable"; then
      pass "32-bit Wine finds $library"
    else
      fail "32-bit Wine finds $library" "no 32-bit $library: bash scripts/setup.sh installs it"
    fi
  done
  if [ "$failed" -gt 0 ]; then
    echo "The x86 checks need every library above; not run."
    runs32=""
    why32="32-bit X libraries missing"
  fi
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes its ANSI code page from the Unix locale and names Unix files in the locale's charset.
# The C locale's Western code page (1252) on every machine, with UTF-8 file names, so the tests can
# make folders with Polish and Cyrillic letters in their names.
unset LANG LANGUAGE
export LC_ALL=C.UTF-8

# A display of our own: the saver takes the whole screen and keys are typed into it.
source "$root/scripts/xvfb.sh"
start_virtual_display 1280x720x24 || {
  fail "virtual display started"
  finish
}
screen_w=1280
screen_h=720
work=$(mktemp -d)
pids=()
prefixes=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${prefixes[@]}"; do WINEPREFIX=$p "$wineserver" -k 2>/dev/null; done
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/tests/win32/wine_support.sh"
source "$root/tests/win32/module_checks.sh"

# The modules, each in the Windows it is built for: its build folder (the module and the test
# programs built with it), the Wine loader that runs it, the kind of Windows of its prefix.
declare -A build_of=([x64]=$win64 [x86]=$win32)
declare -A loader_of=([x64]=$wine64 [x86]=$wine32)
declare -A windows_of=([x64]=win64 [x86]=win32)

# Sets what module_checks.sh and installer_checks.sh use for module $1, its prefix made ready.
use_module() {
  mod=$1
  build=${build_of[$mod]}
  wine=${loader_of[$mod]}
  scr=$build/app/Lumiko.scr
  unit=$build/tests/win32/lumiko_win32_tests.exe
  host=$build/tests/win32/lumiko_preview_host.exe
  version_box=$build/tests/win32/lumiko_version_box.exe
  export WINEPREFIX=$build/wineprefix WINEARCH=${windows_of[$mod]}
  prefixes+=("$WINEPREFIX")
  prepare_prefix "$wine"
}

for mod in x64 x86; do
  if [ "$mod" = x86 ] && [ -z "$runs32" ]; then
    skip "x86 module under Wine (backend tests, every mode, keys, mouse, three monitors)" "$why32"
    continue
  fi
  use_module "$mod"
  module_checks
done

# ---- The modules as files ---------------------------------------------------------------------
allowed='^(kernel32|user32|gdi32|opengl32|glu32|version|msvcrt|api-ms-win-crt-.*)\.dll$'
for bits in 32 64; do
  module=$scr32
  [ "$bits" = 64 ] && module=$scr64
  imports=$(x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  strays=$(echo "$imports" | grep -Ev "$allowed" || true)
  if [ -n "$imports" ] && [ -z "$strays" ]; then
    pass "$bits-bit module imports only system DLLs ($(echo $imports))"
  else
    fail "$bits-bit module imports only system DLLs" "also $(echo $strays)"
  fi
done
# Here-strings, not pipes: grep -q leaves at its first match, and with pipefail an echo still
# writing into the pipe would fail the check.
resources=$(i686-w64-mingw32-windres -i "$scr32" -O rc 2>/dev/null)
if grep -q '^"MAINICON" 14 ' <<<"$resources" &&
   grep -q 'Has 1 elements' <<<"$resources" &&
   grep -Fq '"\060\060\000\000", 1, 32,' <<<"$resources"; then
  pass "32-bit module has the icon group MAINICON with one 48 x 48 32-bit image"
else
  fail "32-bit module has the icon group MAINICON with one 48 x 48 32-bit image"
fi
if grep -q '^1 24 ' <<<"$resources"; then pass "32-bit module has a manifest"; else fail "32-bit module has a manifest"; fi

# PE header and version block through the program's own readers (the Linux unit tests).
if [ ! -x "$linux/tests/lumiko_unit_tests" ]; then
  cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build "$linux" -j"$(nproc)" --target lumiko_unit_tests >/dev/null
fi
module_log=$work/module.log
module_xml=$work/module.xml
LUMIKO_WIN32_SCR=$scr32 LUMIKO_WIN64_SCR=$scr64 "$linux/tests/lumiko_unit_tests" \
  --gtest_filter='*WindowsModule*' "--gtest_output=xml:$module_xml" >"$module_log" 2>&1
if ! report_gtest "$module_xml" module || [ "$(xmlstarlet sel -t -v 'count(//testcase[@status="run"])' "$module_xml")" -eq 0 ]; then
  fail "module checks ran" "$(tail -n 5 "$module_log" | tr '\n' ' ')"
elif [ "$(gtest_failures "$module_xml")" -gt 0 ]; then
  cat "$module_log"
fi

# ---- The installer ----------------------------------------------------------------------------
source "$root/tests/win32/installer_checks.sh"

finish
