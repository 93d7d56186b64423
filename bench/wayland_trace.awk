# Reads a Wayland client's WAYLAND_DEBUG=1 log (and the lines `saver_paced ... trace` puts among
# them: "trace tick", "trace frame asked (CAUSE)", "trace frame swapped") and prints, as key=value
# lines, where its frames go: the frame callbacks it got and the compositor's time between them
# (the callbacks' own time stamps), the compositor's frames it missed (a gap between two callbacks
# of two of its usual ones or more: the buffer came after the frame it was meant for), the buffers
# it committed and how long after a callback the next one went out. With the trace lines also the
# spin ticks, the frames drawn at a tick and at a slot, and the callbacks that came while a tick's
# frame was pending and yet were not answered by a frame at once.
#   awk -v skip_ms=1000 -f bench/wayland_trace.awk client.log
# skip_ms (1000): the start-up, left out.
function stamp(line,   t) {
  t = substr(line, 2, index(line, "]") - 2) + 0
  if (last_raw != "" && t < last_raw - 1000000) wraps++  # the clock's 32 bits of microseconds wrapped
  last_raw = t
  return t + wraps * 4294967.296
}
function sorted_at(values, n, q,   i, j, v, a) {
  for (i = 1; i <= n; i++) a[i] = values[i]
  for (i = 2; i <= n; i++) {
    v = a[i]
    for (j = i - 1; j >= 1 && a[j] > v; j--) a[j + 1] = a[j]
    a[j + 1] = v
  }
  return n ? a[int((n - 1) * q) + 1] : 0
}
BEGIN { if (skip_ms == "") skip_ms = 1000 }
/^\[/ {
  t = stamp($0)
  if (first == "") first = t
  counting = t >= first + skip_ms
  if (counting && start == "") start = t
  if (counting) stop = t
}
match($0, /-> wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/) {
  id = $0
  sub(/.*new id wl_callback@/, "", id)
  sub(/\).*/, "", id)
  frame_cb[id] = 1
  next
}
/-> wl_display@[0-9]+\.sync\(new id wl_callback@/ {
  id = $0
  sub(/.*new id wl_callback@/, "", id)
  sub(/\).*/, "", id)
  delete frame_cb[id]
  next
}
/^\[[ 0-9.]*\] wl_callback@[0-9]+\.done\(/ {
  id = $0
  sub(/.*wl_callback@/, "", id)
  sub(/\..*/, "", id)
  if (!(id in frame_cb)) next
  delete frame_cb[id]
  if (!counting) next
  value = $0
  sub(/.*done\(/, "", value)
  sub(/\).*/, "", value)
  if (callbacks > 0 && pending_at_callback && !drawn_at_slot) missed_with_tick++
  callbacks++
  if (callbacks > 1) gaps[callbacks - 1] = value - last_value
  last_value = value
  callback_at = t
  answered = 0
  pending_at_callback = tick_since_frame
  drawn_at_slot = 0
  next
}
/-> wl_surface@[0-9]+\.attach\(wl_buffer/ { attached = 1; next }
/-> wl_surface@[0-9]+\.commit\(\)/ {
  if (!attached) next
  attached = 0
  if (!counting) next
  commits++
  if (callbacks > 0 && !answered) {
    answered = 1
    lags[++lag_count] = t - callback_at
  }
  next
}
/ trace tick$/ { if (counting) ticks++; tick_since_frame = 1; next }
/ trace frame asked \(/ { asked_cause = $0; sub(/.*\(/, "", asked_cause); sub(/\).*/, "", asked_cause); next }
/ trace frame swapped$/ {
  if (counting) drawn[asked_cause]++
  tick_since_frame = 0
  if (asked_cause == "slot") drawn_at_slot = 1
  next
}
END {
  seconds = (stop - start) / 1000
  if (seconds <= 0) { print "seconds=0"; exit }
  if (callbacks > 0 && !answered) callbacks--  # the last one: the run ended before its buffer
  printf "seconds=%.3f\ncallbacks_per_s=%.2f\nbuffers_per_s=%.2f\n", seconds, callbacks / seconds, commits / seconds
  n = callbacks - 1
  total = 0
  for (i = 1; i <= n; i++) total += gaps[i]
  if (n > 0) {
    median = sorted_at(gaps, n, 0.5)
    missed = 0
    for (i = 1; i <= n; i++) if (median > 0 && gaps[i] >= 1.5 * median) missed += int(gaps[i] / median + 0.5) - 1
    printf "compositor_ms_mean=%.2f\ncompositor_ms_median=%.1f\ncompositor_frames_missed=%d\n", total / n, median, missed
  }
  if (lag_count > 0)
    printf "callback_to_buffer_ms_median=%.2f\ncallback_to_buffer_ms_p90=%.2f\ncallback_to_buffer_ms_max=%.2f\n",
      sorted_at(lags, lag_count, 0.5), sorted_at(lags, lag_count, 0.9), sorted_at(lags, lag_count, 1)
  if (ticks > 0)
    printf "ticks_per_s=%.2f\nframes_at_slot=%d\nframes_at_tick=%d\ncallbacks_with_tick_pending_not_drawn=%d\n",
      ticks / seconds, drawn["slot"], drawn["tick"], missed_with_tick
}
