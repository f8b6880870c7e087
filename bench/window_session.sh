# What the benchmarks that watch the shown program from outside share (sourced, not run): the tools
# they need, a private X server, the program started on it, and the alternation with a peer.
# The caller sets `program` (and `peer`, maybe empty) before it calls these.

# Takes xreplies from beside the program, else from the test build; ends the script when a tool is
# missing.
find_tools() {
  xreplies=$root/build/test/bin/xreplies
  [ -x "$(dirname "$program")/xreplies" ] && xreplies=$(dirname "$program")/xreplies
  local tool
  for tool in Xvfb xdotool "$@" "$xreplies"; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
  done
}

# A private X server of its own; DISPLAY names it and `xvfb` is its process.
start_screen() {
  exec 5< <(Xvfb -displayfd 1 -screen 0 1400x1000x24 -nolisten tcp 2>/dev/null & echo $!; wait)
  read -r xvfb <&5
  local display
  read -r display <&5
  export DISPLAY=:$display
}

# Starts the program on that screen with its data in $work/data, as the desktop starts it (no
# accessibility bus), and waits for its window: `pid` and `window` name them.
start_program() {
  env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY "$1" --data-dir "$work/data" >/dev/null 2>&1 &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --pid "$pid" --name . | head -1)
}

# Program $1 started with the SQLite file $3 stored as server $2, on its SQLite query task,
# connected and the editor clicked: what a user does before typing a query. Uses the window's places
# `folder`, `task`, `server`, `connect` and `editor` ("x y"), which the caller sets.
start_connected() {
  # A first start makes the data folder; the stored server is then written into its store.
  rm -rf "$work/data"
  start_program "$1"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  sqlite3 "$work/data/Vemo_LocalCache.r10" \
    "INSERT INTO csh_set_main VALUES ('$2', 'SQLite', '$3', '', '', '', '', '')"
  start_program "$1"
  sleep 1
  xdotool mousemove --window "$window" $folder click 1; sleep 0.5
  xdotool mousemove --window "$window" $task click 1; sleep 0.5
  xdotool mousemove --window "$window" $server click 1; sleep 0.5
  xdotool key Down Return; sleep 0.5
  xdotool mousemove --window "$window" $connect click 1; sleep 2
  xdotool mousemove --window "$window" $editor click 1; sleep 0.3
}

# Ends the program and its screen.
end_session() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  exec 5<&-
}

# The order of session s (counted from 0): the program alone, or it and the peer, alternating.
session_order() {
  order=(program)
  [ -n "$peer" ] && { if (($1 % 2)); then order=(peer program); else order=(program peer); fi; }
  return 0
}

# The build of one who in that order.
build_of() {
  if [ "$1" = program ]; then echo "$program"; else echo "$peer"; fi
}
