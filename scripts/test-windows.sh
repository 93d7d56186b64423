#!/usr/bin/env bash
# Builds Lumiko.scr for both targets (scripts/build-windows.sh) and tests it: the Windows backend's
# own tests and the 64-bit program in every mode under Wine on a virtual X server of its own, and
# both modules as files (32-bit Wine cannot run on this machine), and the installer: installed,
# installed again and uninstalled silently (tests/win32/installer_checks.sh). Prints "N passed, N failed" at
# the end and exits non-zero when anything failed.
#
# Under Wine on a bare X server there is no window manager: keyboard focus follows the pointer,
# so the checks put the pointer on the window a key is meant for.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win64=${WIN64_BUILD_DIR:-$root/build-win64}
win32=${WIN32_BUILD_DIR:-$root/build-win32}
linux=${BUILD_DIR:-$root/build}
started=$(date +%s)

passed=0
failed=0
pass() {
  passed=$((passed + 1))
  echo "PASS $1"
}
fail() {
  failed=$((failed + 1))
  echo "FAIL $1${2:+: $2}"
}
finish() {
  echo "Windows tests took $(($(date +%s) - started)) s"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

if ! bash "$root/scripts/build-windows.sh"; then
  fail "build of Lumiko.scr"
  finish
fi
scr64=$win64/app/Lumiko.scr
scr32=$win32/app/Lumiko.scr
host=$win64/tests/win32/lumiko_preview_host.exe
unit=$win64/tests/win32/lumiko_win32_tests.exe

wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
if [ -z "$wine" ]; then
  fail "wine64 found"
  finish
fi
export WINEPREFIX=$win64/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  "$wineserver" -k 2>/dev/null
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1
fi

# Waits up to $2 seconds for process $1 (a child of this shell) to end; sets `status` to its exit
# status, or to "running" (and ends it).
wait_exit() {
  local pid=$1 i
  for i in $(seq 1 $(($2 * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=running
}

# Waits up to $2 seconds for a window whose name matches the regular expression $1; prints its id.
wait_window() {
  local i w
  for i in $(seq 1 $(($2 * 5))); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
    if [ -n "$w" ]; then
      echo "$w"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

gone_window() {
  local i
  for i in $(seq 1 $(($2 * 5))); do
    xdotool search --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# The screen's pixel at ($1, $2) of the last screenshot, as "r g b".
screenshot() { xwd -root -silent | convert xwd:- "$work/screen.png" 2>/dev/null; }
pixel() {
  local hex
  hex=$(convert "$work/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1)
  [ -n "$hex" ] || hex=000000
  echo "$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"
}
brightness() { pixel "$1" "$2" | awk '{ print $1 + $2 + $3 }'; }

# Reports every test of a GoogleTest XML report ($1) as passed or failed, named "$2 Suite.Test".
# Fails when there is no report: the program did not run to its end.
report_gtest() {
  local xml=$1 label=$2 name failures
  [ -s "$xml" ] || return 1
  while read -r name failures; do
    if [ "$failures" -eq 0 ]; then pass "$label $name"; else fail "$label $name"; fi
  done < <(xmlstarlet sel -t -m '//testcase[@status="run" and not(@result="skipped")]' \
             -v 'concat(@classname, ".", @name, " ", count(failure))' -n "$xml")
}
# How many tests of a GoogleTest XML report failed.
gtest_failures() { xmlstarlet sel -t -v 'count(//testcase/failure)' "$1" 2>/dev/null || echo 0; }

# Puts the pointer on a window's centre and types a key there.
key_on_window() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key "$2"
}

# ---- The backend's own tests ------------------------------------------------------------------
unit_log=$work/unit.log
unit_xml=$work/unit.xml
"$wine" "$unit" "--gtest_output=xml:Z:$unit_xml" >"$unit_log" 2>&1  # Wine's Z: is /
unit_status=$?
if ! report_gtest "$unit_xml" unit; then
  fail "unit tests ran to the end" "status $unit_status, no report"
  tail -n 30 "$unit_log"
elif [ "$(gtest_failures "$unit_xml")" -gt 0 ]; then
  cat "$unit_log"
elif [ "$unit_status" -ne 0 ]; then
  fail "unit tests ended cleanly" "status $unit_status"
fi

# ---- /s: the saver ----------------------------------------------------------------------------
"$wine" "$scr64" /s >/dev/null 2>&1 &
saver=$!
pids+=("$saver")
if window=$(wait_window '^OpenGL' 30); then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq "$screen_w" ] && [ "$HEIGHT" -eq "$screen_h" ]; then
    pass "/s covers the screen"
  else
    fail "/s covers the screen" "window at $X,$Y size ${WIDTH}x$HEIGHT"
  fi
  # The lights fade in over ten seconds: the cube in the middle brightens, the corners stay black.
  lit=""
  for i in $(seq 1 40); do
    sleep 0.5
    screenshot
    if [ "$(brightness $((screen_w / 2)) $((screen_h / 2)))" -gt 60 ]; then
      lit=yes
      break
    fi
  done
  corners=0
  for c in "2 2" "$((screen_w - 3)) 2" "2 $((screen_h - 3))" "$((screen_w - 3)) $((screen_h - 3))"; do
    [ "$(brightness $c)" -lt 30 ] && corners=$((corners + 1))
  done
  if [ -n "$lit" ] && [ "$corners" -eq 4 ]; then
    pass "/s shows the cube (centre lit, corners black)"
  else
    fail "/s shows the cube (centre lit, corners black)" "centre $(pixel $((screen_w / 2)) $((screen_h / 2))), $corners black corners"
    cp "$work/screen.png" "$win64/saver-failure.png" 2>/dev/null
  fi

  xdotool mousemove 5 5 key F1
  if box=$(wait_window '^Lumiko$' 10); then
    pass "/s F1 opens the about box"
    key_on_window "$box" Return
    if gone_window '^Lumiko$' 10; then pass "/s Return closes the about box"; else fail "/s Return closes the about box"; fi
  else
    fail "/s F1 opens the about box"
  fi
  xdotool mousemove 5 5 key Escape
  wait_exit "$saver" 15
  if [ "$status" = 0 ]; then pass "/s Escape ends it with status 0"; else fail "/s Escape ends it with status 0" "$status"; fi
else
  fail "/s shows its window"
  wait_exit "$saver" 1
fi

# ---- /c and no parameter: the version message -------------------------------------------------
for mode in /c ""; do
  label=${mode:-"no parameter"}
  "$wine" "$scr64" $mode >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  if box=$(wait_window '^Wygaszacz ekranu Lumiko$' 20); then
    pass "$label shows the version box"
    key_on_window "$box" Return
    wait_exit "$pid" 10
    if [ "$status" = 0 ]; then pass "$label Return ends it with status 0"; else fail "$label Return ends it with status 0" "$status"; fi
  else
    fail "$label shows the version box"
    wait_exit "$pid" 1
  fi
done

# ---- /p: the preview inside a host's area ----------------------------------------------------
stop=$work/stop-host
"$wine" "$host" 320 240 "Z:${stop//\//\\}" >"$work/host.out" 2>&1 &  # Wine's Z: is /
host_pid=$!
pids+=("$host_pid")
area=""
for i in $(seq 1 50); do
  area=$(tr -d '\r' <"$work/host.out" | awk '/^area /{ print $2; exit }')
  [ -n "$area" ] && break
  sleep 0.2
done
if [ -z "$area" ]; then
  fail "/p host window made"
else
  "$wine" "$scr64" /p "$area" >/dev/null 2>&1 &
  preview=$!
  pids+=("$preview")
  child=""
  for i in $(seq 1 100); do
    child=$(tr -d '\r' <"$work/host.out" | awk '/^child /{ print; exit }')
    [ -n "$child" ] && break
    sleep 0.2
  done
  if [ "$child" = "child LumikoForm 320 240 1 1" ]; then
    pass "/p becomes a disabled child of the host's area with its size"
  else
    fail "/p becomes a disabled child of the host's area with its size" "${child:-no window inside the area}"
  fi
  touch "$stop"
  wait_exit "$preview" 15
  if [ "$status" = 0 ]; then
    pass "/p ends with status 0 when the host destroys its area"
  else
    fail "/p ends with status 0 when the host destroys its area" "$status"
  fi
  wait_exit "$host_pid" 10
  [ "$status" = 0 ] || fail "/p host ended cleanly" "$status: $(tr '\n' ' ' <"$work/host.out")"
fi

# ---- Modes that end at once -------------------------------------------------------------------
for args in "/p 0" "/p garbage" "/a"; do
  "$wine" "$scr64" $args >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  wait_exit "$pid" 15
  if [ "$status" = 0 ]; then pass "$args ends at once with status 0"; else fail "$args ends at once with status 0" "$status"; fi
done

# ---- /s on two monitors of different sizes ---------------------------------------------------
# Wine reads the monitors from Xinerama when the X server has no RandR: an Xephyr with two screens,
# 800x600 beside 1024x768, and RandR switched off, nested in an Xvfb of its own. A bright window
# under everything (lumiko_backdrop) shows wherever the saver leaves a monitor uncovered. Wine's
# explorer keeps the display it started on, so the Wine session is ended before and after.
backdrop_colour=FF00FF
monitors=("0 0 800 600" "800 0 1024 768")

# Starts an X server ($2...; -displayfd is added) in the background, named $1 for its log; sets
# server_display (empty when it did not start) and server_pid.
start_server() {
  local name=$1 fifo=$work/displayfd-$1 fd number=""
  shift
  mkfifo "$fifo"
  "$@" -displayfd 3 3>"$fifo" >"$work/$name.log" 2>&1 &
  server_pid=$!
  pids+=("$server_pid")
  exec {fd}<"$fifo"
  read -r -t 60 -u "$fd" number || true
  exec {fd}<&-
  server_display=${number:+:$number}
}

# Of the last screenshot's area $1 ("x y width height"): the lit pixels' box, centred within 40
# pixels and holding at least 1/20 of the area, gives "centred"; prints what was seen.
cube_in() {
  local x y w h box bw bh bx by lit
  read -r x y w h <<<"$1"
  # Lit: brighter than the black room (channels adding up to more than 60).
  convert "$work/screen.png" -crop "${w}x$h+$x+$y" +repage -grayscale Average -threshold 7.9% "$work/lit.png"
  lit=$(convert "$work/lit.png" -format '%[fx:round(mean*w*h)]' info:)
  box=$(convert "$work/lit.png" -format '%@' info:)  # WxH+X+Y of the lit pixels
  bw=${box%%x*} bh=${box#*x}; bh=${bh%%+*}
  bx=${box#*+}; bx=${bx%%+*}; by=${box##*+}
  if [ "$lit" -ge $((w * h / 20)) ] &&
     [ $(((2 * bx + bw - w) / 2)) -ge -40 ] && [ $(((2 * bx + bw - w) / 2)) -le 40 ] &&
     [ $(((2 * by + bh - h) / 2)) -ge -40 ] && [ $(((2 * by + bh - h) / 2)) -le 40 ]; then
    echo "centred: $lit lit pixels in $box"
  else
    echo "not centred: $lit lit pixels in $box"
  fi
}

# Pixels of the backdrop's colour in the last screenshot's area $1.
backdrop_in() {
  local x y w h
  read -r x y w h <<<"$1"
  convert "$work/screen.png" -crop "${w}x$h+$x+$y" +repage -fill black +opaque "#$backdrop_colour" \
    -fill white -opaque "#$backdrop_colour" -format '%[fx:round(mean*w*h)]' info:
}

two_monitors() {
  local outer nested saver window box lit_report seen i m ok X Y WIDTH HEIGHT SCREEN WINDOW
  local backdrop_tool=$linux/tests/lumiko_backdrop
  if [ ! -x "$backdrop_tool" ]; then
    cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
      cmake --build "$linux" -j"$(nproc)" --target lumiko_backdrop >/dev/null
  fi
  start_server outer Xvfb -screen 0 1900x800x24 -nolisten tcp -noreset
  outer=$server_display
  local servers=("$server_pid")
  if [ -n "$outer" ]; then
    DISPLAY=$outer start_server nested Xephyr -extension RANDR +xinerama \
      -screen 800x600 -screen 1024x768 -nolisten tcp -noreset
    servers=("$server_pid" "${servers[@]}")
  fi
  nested=$server_display
  if [ -z "$outer" ] || [ -z "$nested" ]; then
    fail "two monitors: Xephyr started" "$(tail -n 3 "$work/outer.log" "$work/nested.log" 2>/dev/null | tr '\n' ' ')"
    for i in "${servers[@]}"; do kill "$i" 2>/dev/null; done
    return
  fi
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  local main_display=$DISPLAY
  export DISPLAY=$nested
  "$backdrop_tool" "$backdrop_colour" >"$work/backdrop.out" 2>&1 &
  servers=("$!" "${servers[@]}")
  pids+=("$!")
  for i in $(seq 1 50); do
    [ -s "$work/backdrop.out" ] && break
    sleep 0.2
  done

  "$wine" "$scr64" /s >/dev/null 2>&1 &
  saver=$!
  pids+=("$saver")
  if ! window=$(wait_window '^OpenGL' 30); then
    fail "two monitors: /s shows its window"
    wait_exit "$saver" 1
  else
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq 1824 ] && [ "$HEIGHT" -eq 768 ]; then
      pass "two monitors: /s covers the desktop {0,0,1824,768}"
    else
      fail "two monitors: /s covers the desktop {0,0,1824,768}" "window at $X,$Y size ${WIDTH}x$HEIGHT"
    fi
    # The lights fade in over ten seconds; the cubes spin meanwhile.
    for i in $(seq 1 60); do
      sleep 0.5
      screenshot
      ok=yes
      lit_report=""
      for m in "${monitors[@]}"; do
        seen=$(cube_in "$m")
        lit_report+="{$m}: $seen, backdrop $(backdrop_in "$m") pixels; "
        [[ $seen == centred* ]] && [ "$(backdrop_in "$m")" -eq 0 ] || ok=""
      done
      [ -n "$ok" ] && break
    done
    cp "$work/screen.png" "$win64/saver-two-monitors.png"
    echo "two monitors: $lit_report screenshot $win64/saver-two-monitors.png"
    if [ -n "$ok" ]; then
      pass "two monitors: one lit cube centred on each monitor, the backdrop nowhere"
    else
      fail "two monitors: one lit cube centred on each monitor, the backdrop nowhere" "$lit_report"
    fi

    # F1's box: on one monitor, the one that shows most of its owner (Windows' MonitorFromWindow).
    xdotool mousemove 400 300 key F1
    if box=$(wait_window '^Lumiko$' 10); then
      eval "$(xdotool getwindowgeometry --shell "$box")"
      echo "two monitors: the about box at $X,$Y size ${WIDTH}x$HEIGHT"
      if [ "$X" -ge 800 ] && [ $((X + WIDTH)) -le 1824 ] && [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 768 ]; then
        pass "two monitors: F1's box sits on its owner's monitor (the 1024x768 one, which shows most of it)"
      else
        fail "two monitors: F1's box sits on its owner's monitor" "box at $X,$Y size ${WIDTH}x$HEIGHT"
      fi
      key_on_window "$box" Return
      gone_window '^Lumiko$' 10 || fail "two monitors: Return closes the about box"
    else
      fail "two monitors: F1 opens the about box"
    fi
    xdotool mousemove 400 300 key Escape
    wait_exit "$saver" 15
    if [ "$status" = 0 ]; then
      pass "two monitors: Escape ends it with status 0"
    else
      fail "two monitors: Escape ends it with status 0" "$status"
    fi
  fi
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  for i in "${servers[@]}"; do kill "$i" 2>/dev/null; wait "$i" 2>/dev/null; done
  export DISPLAY=$main_display
}
two_monitors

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
resources=$(i686-w64-mingw32-windres -i "$scr32" -O rc 2>/dev/null)
if echo "$resources" | grep -q '^"MAINICON" 14 ' &&
   echo "$resources" | grep -q 'Has 1 elements' &&
   echo "$resources" | grep -Fq '"\060\060\000\000", 1, 32,'; then
  pass "32-bit module has the icon group MAINICON with one 48 x 48 32-bit image"
else
  fail "32-bit module has the icon group MAINICON with one 48 x 48 32-bit image"
fi
if echo "$resources" | grep -q '^1 24 '; then pass "32-bit module has a manifest"; else fail "32-bit module has a manifest"; fi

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
