# What the Windows checks under Wine share: sourced by scripts/test-windows.sh after it has set
# `work` (a scratch folder), `pids` (processes to end at exit), `wineserver` and the screen's size.

# Runs a command ($2...) for at most $1 seconds, then ends it (and, 10 s later, kills it): no
# Windows program left waiting (a box nobody finds, a hung loader) can hold the run open. Its
# status is the command's, or 124 when it ran out of time.
bounded() {
  local seconds=$1
  shift
  timeout -k 10 "$seconds" "$@"
}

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

# Puts the pointer on a window's centre and types a key there.
key_on_window() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key "$2"
}

# The screen into $work/screen.png; the one before it is kept as $work/previous.png.
screenshot() {
  [ -f "$work/screen.png" ] && mv "$work/screen.png" "$work/previous.png"
  xwd -root -silent | convert xwd:- "$work/screen.png" 2>/dev/null
}
# The last screenshot's pixel at ($1, $2), as "r g b".
pixel() {
  local hex
  hex=$(convert "$work/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1)
  [ -n "$hex" ] || hex=000000
  echo "$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"
}
brightness() { pixel "$1" "$2" | awk '{ print $1 + $2 + $3 }'; }

# Pixels that differ between the last two screenshots by more than a tenth of their range: a
# turning cube changes tens of thousands, the lights' fade between two shots none.
changed_pixels() {
  compare -metric AE -fuzz 10% "$work/previous.png" "$work/screen.png" null: 2>&1 | awk '{ printf "%d", $1 }'
}
# The box of the last screenshot's lit pixels (brighter than the black room: channels adding up
# to more than 60) as "width height centre-x centre-y".
lit_box() {
  convert "$work/screen.png" -grayscale Average -threshold 7.9% -format '%@' info: |
    awk -F'[x+]' '{ print $1, $2, $3 + int($1 / 2), $4 + int($2 / 2) }'
}
# Takes screenshots until the command after $1 holds for the last one (and the one before it),
# $1 seconds at most.
wait_screen() {
  local deadline=$((SECONDS + $1))
  shift
  screenshot
  while [ $SECONDS -lt $deadline ]; do
    screenshot
    "$@" && return 0
  done
  return 1
}
still() { [ "$(changed_pixels)" -le $((screen_w * screen_h / 500)) ]; }
moving() { [ "$(changed_pixels)" -gt $((screen_w * screen_h / 100)) ]; }
# The lit box has moved from $1 (a lit_box) to the right and down, and stays there.
moved_right_and_down() {
  local x0 y0 x y
  read -r _ _ x0 y0 <<<"$1"
  read -r _ _ x y <<<"$(lit_box)"
  [ $((x - x0)) -ge 20 ] && [ $((y - y0)) -ge 10 ] && still
}
# The lit box is a tenth smaller (larger) in area than $1 (a lit_box).
smaller_than() {
  local w0 h0 w h
  read -r w0 h0 _ <<<"$1"
  read -r w h _ <<<"$(lit_box)"
  [ $((w * h * 10)) -lt $((w0 * h0 * 9)) ]
}
larger_than() {
  local w0 h0 w h
  read -r w0 h0 _ <<<"$1"
  read -r w h _ <<<"$(lit_box)"
  [ $((w * h * 9)) -gt $((w0 * h0 * 10)) ]
}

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

# Starts an X server ($2...; -displayfd is added) in the background, named $1 for its log; sets
# server_display (empty when it did not start) and server_pid.
start_server() {
  local name=$1 fifo=$work/displayfd-$1 fd number=""
  shift
  rm -f "$fifo"
  mkfifo "$fifo"
  "$@" -displayfd 3 3>"$fifo" >"$work/$name.log" 2>&1 &
  server_pid=$!
  pids+=("$server_pid")
  exec {fd}<"$fifo"
  read -r -t 60 -u "$fd" number || true
  exec {fd}<&-
  server_display=${number:+:$number}
}

# Makes the prefix $WINEPREFIX ready for the Windows $WINEARCH says (win64 or win32), with the
# Wine loader $1. A prefix of the other kind cannot be used, and a 64-bit one made before 32-bit
# Wine was installed has no 32-bit half (syswow64 is empty) and starts no 32-bit program ("could
# not load kernel32.dll"): both are made anew. The 32-bit half is looked for only where 32-bit
# programs run at all (`runs32`).
prepare_prefix() {
  local loader=$1 registry=$WINEPREFIX/system.reg
  if [ -f "$registry" ] && grep -qx "#arch=$WINEARCH" "$registry" &&
     { [ "$WINEARCH" = win32 ] || [ -z "$runs32" ] || [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; }; then
    return 0
  fi
  if [ -e "$WINEPREFIX" ]; then
    echo "Making the Wine prefix $WINEPREFIX anew: not a $WINEARCH prefix with what this Wine installs"
    bounded 60 "$wineserver" -k 2>/dev/null
    rm -rf "$WINEPREFIX"
  else
    echo "Creating the Wine prefix $WINEPREFIX ($WINEARCH)"
  fi
  bounded 300 "$loader" wineboot -i >/dev/null 2>&1
}

# The Wine loader for a Windows program: the 32-bit one for a 32-bit program.
loader_for() {
  case $(x86_64-w64-mingw32-objdump -f "$1" 2>/dev/null | sed -n 's/.*file format //p') in
    pei-i386) echo "$wine32" ;;
    *) echo "$wine64" ;;
  esac
}
