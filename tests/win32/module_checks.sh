# The checks of one Windows module under Wine: sourced by scripts/test-windows.sh, which sets per
# module `mod` (x64 or x86, the start of every check's name), `wine` (the loader), `scr` (the
# module), `unit`, `host` and `version_box` (test programs of the same build), `build` (its
# folder) and the prefix (WINEPREFIX, WINEARCH), and uses wine_support.sh's helpers.
#
# Under Wine on a bare X server there is no window manager: keyboard focus follows the pointer,
# so the checks put the pointer on the window a key is meant for.

# ---- The backend's own tests ------------------------------------------------------------------
unit_tests() {
  local log=$work/unit-$mod.log xml=$work/unit-$mod.xml status
  bounded 900 "$wine" "$unit" "--gtest_output=xml:Z:$xml" >"$log" 2>&1  # Wine's Z: is /
  status=$?
  if [ "$status" -eq 124 ]; then
    fail "$mod unit tests ended within 15 minutes" "ended from outside; the last lines: $(tail -n 5 "$log" | tr '\n' ' ')"
    bounded 60 "$wineserver" -k 2>/dev/null
  elif ! report_gtest "$xml" "$mod unit"; then
    fail "$mod unit tests ran to the end" "status $status, no report"
    tail -n 30 "$log"
  elif [ "$(gtest_failures "$xml")" -gt 0 ]; then
    cat "$log"
  elif [ "$status" -ne 0 ]; then
    fail "$mod unit tests ended cleanly" "status $status"
  fi
}

# ---- /s: the saver, its keys and the mouse ----------------------------------------------------
saver() {
  local saver window box lit i c corners before after X Y WIDTH HEIGHT SCREEN WINDOW
  "$wine" "$scr" /s >/dev/null 2>&1 &
  saver=$!
  pids+=("$saver")
  if ! window=$(wait_window '^OpenGL' 30); then
    fail "$mod /s shows its window"
    wait_exit "$saver" 1
    return
  fi
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq "$screen_w" ] && [ "$HEIGHT" -eq "$screen_h" ]; then
    pass "$mod /s covers the screen"
  else
    fail "$mod /s covers the screen" "window at $X,$Y size ${WIDTH}x$HEIGHT"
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
    pass "$mod /s shows the cube (centre lit, corners black)"
  else
    fail "$mod /s shows the cube (centre lit, corners black)" "centre $(pixel $((screen_w / 2)) $((screen_h / 2))), $corners black corners"
    cp "$work/screen.png" "$build/saver-failure.png" 2>/dev/null
  fi

  # The mouse. Moving it without a button does nothing: the saver goes on, the cube turning.
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) mousemove $((screen_w / 2 + 90)) $((screen_h / 2 + 60))
  if wait_screen 20 moving && kill -0 "$saver" 2>/dev/null; then
    pass "$mod /s moving the mouse leaves it running, the cube turning"
  else
    fail "$mod /s moving the mouse leaves it running, the cube turning" "$(changed_pixels) pixels changed"
  fi
  # A left click stops the spin and starts nothing.
  xdotool click 1
  if wait_screen 20 still; then
    pass "$mod /s a left click stops the cube"
  else
    fail "$mod /s a left click stops the cube" "$(changed_pixels) pixels changed between two screenshots"
  fi
  # A right drag to the right and down moves the cube that way; its release starts no spin.
  before=$(lit_box)
  xdotool mousedown 3 mousemove_relative 30 20 mousemove_relative 30 20 mouseup 3
  if wait_screen 20 moved_right_and_down "$before"; then
    pass "$mod /s a right drag moves the cube right and down"
  else
    fail "$mod /s a right drag moves the cube right and down" "lit box (w h cx cy) $before, then $(lit_box)"
  fi
  # The wheel: two notches forward take the camera farther (a smaller cube), four back nearer.
  before=$(lit_box)
  xdotool click 4 click 4
  if wait_screen 20 smaller_than "$before"; then
    after=$(lit_box)
    xdotool click 5 click 5 click 5 click 5
    if wait_screen 20 larger_than "$after"; then
      pass "$mod /s the wheel moves the camera farther and nearer"
    else
      fail "$mod /s the wheel moves the camera farther and nearer" "lit box $after after two notches forward, $(lit_box) after four back"
    fi
  else
    fail "$mod /s the wheel moves the camera farther and nearer" "lit box $before, $(lit_box) after two notches forward"
  fi
  # A left drag turns the cube and flings it: it spins again.
  xdotool mousedown 1 mousemove_relative 20 0 mousemove_relative 20 0 mouseup 1
  if wait_screen 20 moving; then
    pass "$mod /s a left drag flings the cube"
  else
    fail "$mod /s a left drag flings the cube" "$(changed_pixels) pixels changed"
  fi

  # The keys: F1's about box, Return closes it, Escape ends the saver.
  xdotool mousemove 5 5 key F1
  if box=$(wait_window '^Lumiko$' 10); then
    pass "$mod /s F1 opens the about box"
    key_on_window "$box" Return
    if gone_window '^Lumiko$' 10; then pass "$mod /s Return closes the about box"; else fail "$mod /s Return closes the about box"; fi
  else
    fail "$mod /s F1 opens the about box"
  fi
  xdotool mousemove 5 5 key Escape
  wait_exit "$saver" 15
  if [ "$status" = 0 ]; then pass "$mod /s Escape ends it with status 0"; else fail "$mod /s Escape ends it with status 0" "$status"; fi
}

# ---- /c and no parameter: the version message -------------------------------------------------
version_message() {
  local mode label pid box
  for mode in /c ""; do
    label="$mod ${mode:-no parameter}"
    "$wine" "$scr" $mode >/dev/null 2>&1 &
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
}

# ---- /p: the preview inside a host's area ----------------------------------------------------
preview() {
  local stop=$work/stop-host-$mod out=$work/host-$mod.out host_pid preview area="" child="" i
  "$wine" "$host" 320 240 "Z:${stop//\//\\}" >"$out" 2>&1 &  # Wine's Z: is /
  host_pid=$!
  pids+=("$host_pid")
  for i in $(seq 1 50); do
    area=$(tr -d '\r' <"$out" | awk '/^area /{ print $2; exit }')
    [ -n "$area" ] && break
    sleep 0.2
  done
  if [ -z "$area" ]; then
    fail "$mod /p host window made"
    return
  fi
  "$wine" "$scr" /p "$area" >/dev/null 2>&1 &
  preview=$!
  pids+=("$preview")
  for i in $(seq 1 100); do
    child=$(tr -d '\r' <"$out" | awk '/^child /{ print; exit }')
    [ -n "$child" ] && break
    sleep 0.2
  done
  if [ "$child" = "child LumikoForm 320 240 1 1" ]; then
    pass "$mod /p becomes a disabled child of the host's area with its size"
  else
    fail "$mod /p becomes a disabled child of the host's area with its size" "${child:-no window inside the area}"
  fi
  touch "$stop"
  wait_exit "$preview" 15
  if [ "$status" = 0 ]; then
    pass "$mod /p ends with status 0 when the host destroys its area"
  else
    fail "$mod /p ends with status 0 when the host destroys its area" "$status"
  fi
  wait_exit "$host_pid" 10
  [ "$status" = 0 ] || fail "$mod /p host ended cleanly" "$status: $(tr '\n' ' ' <"$out")"
}

# ---- Modes that end at once -------------------------------------------------------------------
ending_at_once() {
  local args pid
  for args in "/p 0" "/p garbage" "/a"; do
    "$wine" "$scr" $args >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    wait_exit "$pid" 15
    if [ "$status" = 0 ]; then pass "$mod $args ends at once with status 0"; else fail "$mod $args ends at once with status 0" "$status"; fi
  done
}

# ---- /s on monitors of different sizes and shapes ---------------------------------------------
# Wine reads the monitors from Xinerama when the X server has no RandR: an Xephyr with three
# screens, 800x600 (4:3), 1280x720 (16:9) and 600x800 (portrait) side by side, and RandR switched
# off, nested in an Xvfb of its own. A bright window under everything (lumiko_backdrop) shows
# wherever the saver leaves a monitor uncovered; each cube drawn for its own monitor's shape has
# the same shape, and the same share of its monitor's width, on all three (one drawn with another
# monitor's aspect ratio is squeezed or stretched). Wine's explorer keeps the display it started
# on, so the Wine session is ended before and after.
backdrop_colour=FF00FF
monitors=("0 0 800 600" "800 0 1280 720" "2080 0 600 800")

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

three_monitors() {
  local outer nested saver window box lit_report seen i m ok X Y WIDTH HEIGHT SCREEN WINDOW
  local backdrop_tool=$linux/tests/lumiko_backdrop picture=$build/saver-three-monitors.png
  if [ ! -x "$backdrop_tool" ]; then
    cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
      cmake --build "$linux" -j"$(nproc)" --target lumiko_backdrop >/dev/null
  fi
  start_server outer Xvfb -screen 0 2700x820x24 -nolisten tcp -noreset
  outer=$server_display
  local servers=("$server_pid")
  if [ -n "$outer" ]; then
    DISPLAY=$outer start_server nested Xephyr -extension RANDR +xinerama \
      -screen 800x600 -screen 1280x720 -screen 600x800 -nolisten tcp -noreset
    servers=("$server_pid" "${servers[@]}")
  fi
  nested=$server_display
  if [ -z "$outer" ] || [ -z "$nested" ]; then
    fail "$mod three monitors: Xephyr started" "$(tail -n 3 "$work/outer.log" "$work/nested.log" 2>/dev/null | tr '\n' ' ')"
    for i in "${servers[@]}"; do kill "$i" 2>/dev/null; done
    return
  fi
  bounded 60 "$wineserver" -k 2>/dev/null
  bounded 60 "$wineserver" -w 2>/dev/null
  local main_display=$DISPLAY
  export DISPLAY=$nested
  "$backdrop_tool" "$backdrop_colour" >"$work/backdrop.out" 2>&1 &
  servers=("$!" "${servers[@]}")
  pids+=("$!")
  for i in $(seq 1 50); do
    [ -s "$work/backdrop.out" ] && break
    sleep 0.2
  done

  "$wine" "$scr" /s >/dev/null 2>&1 &
  saver=$!
  pids+=("$saver")
  if ! window=$(wait_window '^OpenGL' 30); then
    fail "$mod three monitors: /s shows its window"
    wait_exit "$saver" 1
  else
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq 2680 ] && [ "$HEIGHT" -eq 800 ]; then
      pass "$mod three monitors: /s covers the desktop {0,0,2680,800}"
    else
      fail "$mod three monitors: /s covers the desktop {0,0,2680,800}" "window at $X,$Y size ${WIDTH}x$HEIGHT"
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
    cp "$work/screen.png" "$picture"
    echo "$mod three monitors: $lit_report screenshot $picture"
    if [ -n "$ok" ]; then
      pass "$mod three monitors: one lit cube centred on each monitor, the backdrop nowhere"
    else
      fail "$mod three monitors: one lit cube centred on each monitor, the backdrop nowhere" "$lit_report"
    fi
    # Each lit box's shape (width / height) and share of its monitor's width, from the report's
    # "in WxH+X+Y" and "{x y w h}": within 3 % and 0.02 of the first monitor's.
    if awk -v report="$lit_report" 'BEGIN {
         n = split(report, parts, /; /)
         for (i = 1; i < n; ++i) {
           split(parts[i], m, /[{} ]+/); match(parts[i], /in [0-9]+x[0-9]+/)
           split(substr(parts[i], RSTART + 3, RLENGTH - 3), box, "x")
           shape = box[1] / box[2]; share = box[1] / m[4]
           if (i == 1) { shape1 = shape; share1 = share }
           else if (shape / shape1 > 1.03 || shape1 / shape > 1.03 || share - share1 > 0.02 || share1 - share > 0.02) exit 1
         }
       }'; then
      pass "$mod three monitors: each cube drawn for its own monitor's shape"
    else
      fail "$mod three monitors: each cube drawn for its own monitor's shape" "$lit_report"
    fi

    # F1's box: on one monitor, the one that shows most of its owner (Windows' MonitorFromWindow).
    xdotool mousemove 400 300 key F1
    if box=$(wait_window '^Lumiko$' 10); then
      eval "$(xdotool getwindowgeometry --shell "$box")"
      echo "$mod three monitors: the about box at $X,$Y size ${WIDTH}x$HEIGHT"
      if [ "$X" -ge 800 ] && [ $((X + WIDTH)) -le 2080 ] && [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 720 ]; then
        pass "$mod three monitors: F1's box sits on its owner's monitor (the 1280x720 one, which shows most of it)"
      else
        fail "$mod three monitors: F1's box sits on its owner's monitor" "box at $X,$Y size ${WIDTH}x$HEIGHT"
      fi
      key_on_window "$box" Return
      gone_window '^Lumiko$' 10 || fail "$mod three monitors: Return closes the about box"
    else
      fail "$mod three monitors: F1 opens the about box"
    fi
    xdotool mousemove 400 300 key Escape
    wait_exit "$saver" 15
    if [ "$status" = 0 ]; then
      pass "$mod three monitors: Escape ends it with status 0"
    else
      fail "$mod three monitors: Escape ends it with status 0" "$status"
    fi
  fi
  bounded 60 "$wineserver" -k 2>/dev/null
  bounded 60 "$wineserver" -w 2>/dev/null
  for i in "${servers[@]}"; do kill "$i" 2>/dev/null; wait "$i" 2>/dev/null; done
  export DISPLAY=$main_display
}

module_checks() {
  unit_tests
  saver
  version_message
  preview
  ending_at_once
  three_monitors
}
