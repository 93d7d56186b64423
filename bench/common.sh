# Sourced by the benchmark scripts (after they set `root`): building the Linux benchmark
# programs, the records of a run, and the order of the runs inside a round. Virtual X servers
# come from scripts/xvfb.sh, sourced here too. Nothing here sets a trap.
source "$root/scripts/xvfb.sh"

# Configures the Linux benchmark build in $1 and builds the targets that follow.
build_linux_bench() {
  local build=$1
  shift
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIKO_BENCH=ON -DLUMIKO_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target "$@" >/dev/null
}

# Empties the records of a run in folder $1: $records gets one line "size round label key value"
# per figure, $log the standard error of every program run.
start_records() {
  results=$1
  mkdir -p "$results"
  records=$results/records.txt
  log=$results/stderr.log
  : >"$records"
  : >"$log"
}

size= round=
file() {  # label key value
  echo "$size $round $1 $2 $3" >>"$records"
}
# Files the key=value lines on standard input under LABEL (CR LF from Windows' C library too).
file_output() {
  local label=$1 key value
  tr -d '\r' | while IFS='=' read -r key value; do
    [ -n "$key" ] && [ -n "$value" ] && file "$label" "$key" "$value"
  done
}
# Runs a command to its end and files its output under LABEL; a failed run is logged and left
# out (its round then has no ratio for it).
record() {
  local label=$1 output
  shift
  if ! output=$("$@" 2>>"$log"); then
    echo "  $label failed in round $round (see $log)" >&2
    return 0
  fi
  printf '%s\n' "$output" | file_output "$label"
}
# The load of the machine as the round starts.
record_load() {
  echo "$size $round machine load1 $(cut -d' ' -f1 /proc/loadavg)" >>"$records"
}

# Runs the named steps in order on even rounds and in reverse on odd ones.
in_turn() {
  local steps=("$@") i
  if ((round % 2 == 0)); then
    for ((i = 0; i < ${#steps[@]}; i++)); do "${steps[i]}"; done
  else
    for ((i = ${#steps[@]} - 1; i >= 0; i--)); do "${steps[i]}"; done
  fi
}

# Frames per back-to-back run at screen size $1 (WxH): about the same time per run at every
# size, so fewer frames on bigger screens.
frames_for() {
  local width=${1%x*} height=${1#*x} frames
  frames=$((160000000 / (width * height)))
  ((frames < 15)) && frames=15
  echo "$frames"
}

# The awk program's start that turns per-round figures ("size round label key value", the round in
# $2) into table rows: stat(num_l, num_k, den_l, den_k, label, fmt) prints the median over the
# rounds of num_l's num_k (divided, round by round, by den_l's den_k when den_l is given) with the
# lowest and highest round. A measure no round has prints a row of dashes when the awk variable
# empty_rows is 1, else nothing.
round_stats_awk='
  { v[$2 " " $3 " " $4] = $5; if ($2 > maxr) maxr = $2 }
  function stat(num_l, num_k, den_l, den_k, label, fmt,   r, a, b, m, vals, c, i, j, t) {
    c = 0
    for (r = 1; r <= maxr; r++) {
      a = v[r " " num_l " " num_k]
      if (a == "") continue
      if (den_l != "") { b = v[r " " den_l " " den_k]; if (b == "" || b + 0 == 0) continue; a = a / b }
      vals[++c] = a + 0
    }
    if (c == 0) { if (empty_rows) printf "| %s | - | - | - | 0 |\n", label; return }
    for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (vals[j] < vals[i]) { t = vals[i]; vals[i] = vals[j]; vals[j] = t }
    m = c % 2 ? vals[(c + 1) / 2] : (vals[c / 2] + vals[c / 2 + 1]) / 2
    printf "| %s | " fmt " | " fmt " | " fmt " | %d |\n", label, m, vals[1], vals[c], c
  }
'
