# Sourced by the Wine benchmark scripts (after bench/common.sh and after they set `paced`): the
# Wine loaders, a Windows program's CPU time taken from Linux, and the end of a run. Nothing here
# sets a trap.
wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[ -n "$wine" ] || { echo "wine64 not found" >&2; exit 1; }
# The 32-bit loader (Debian's wine32), for 32-bit programs.
wine32=/usr/lib/wine/wine
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
clk_tck=$(getconf CLK_TCK)

# The virtual X server goes, and Wine's processes on it with it.
stop_all() {
  "$wineserver" -k 2>/dev/null || true
  stop_virtual_display
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
now_s() { date +%s.%N; }

# Starts a Windows program with the loader $wine, waits for its window (name matching $2), then
# takes the wine process's CPU time over $paced seconds of wall time and files cpu_per_s under
# $1. With `stop` the program is ended there (Lumiko.scr /s runs until stopped); otherwise it
# runs to its own end and its output is filed under ${1}_self.
outside() {
  local label=$1 window=$2 how=$3
  shift 3
  local out=$results/last.out pid i c0 c1 t0 t1
  "$wine" "$@" >"$out" 2>>"$log" &
  pid=$!
  for i in $(seq 1 300); do
    xdotool search --name "$window" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! xdotool search --name "$window" >/dev/null 2>&1; then
    echo "  $label showed no window in round $round" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 0
  fi
  t0=$(now_s); c0=$(cpu_ticks "$pid")
  sleep "$paced"
  t1=$(now_s); c1=$(cpu_ticks "$pid")
  if [ "$how" = stop ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  elif ! wait "$pid"; then
    echo "  $label failed in round $round (see $log)" >&2
    return 0
  fi
  if [ -n "$c0" ] && [ -n "$c1" ]; then
    file "$label" cpu_per_s "$(awk -v a="$c0" -v b="$c1" -v t0="$t0" -v t1="$t1" -v hz="$clk_tck" \
      'BEGIN { printf "%.4f", (b - a) / hz / (t1 - t0) }')"
  fi
  [ "$how" = stop ] || file_output "${label}_self" <"$out"
}
