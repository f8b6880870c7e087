#!/bin/bash
# The shown main window over a results grid that holds large values, as a user meets it: a SQLite
# table whose first row holds a 10 MB text (5,000,000 letters of two bytes) and a 100 MB random blob
# (and two small rows) is queried with SELECT * FROM b from the query page of a stored server; then,
# while xreplies asks the window a question every 3 ms, the pointer moves over the large cells (the
# hover box follows it), the window is resized, the Results tab is chosen again after the Query tab,
# and the first row is clicked.
# Printed: the longest wait for an answer after each action, and the longest of each kind of action.
# The program runs on a private X server (Xvfb) with its data in a temporary folder. With a peer
# (another build of the program), the sessions alternate between the two.
#
#   bench/bigcells_in_window.sh [sessions] [program] [peer]
#     defaults: 2, build/test/bin/vemo; xreplies is taken from beside the program
# Needs the Debian packages xvfb, xdotool and sqlite3, and an X test extension library at build time
# (libxtst-dev) for xreplies.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sessions=${1:-2}
program=$(realpath "${2:-$root/build/test/bin/vemo}")
peer=${3:+$(realpath "$3")}
source "$root/bench/window_session.sh"
find_tools sqlite3
# Long enough to see the whole of a freeze of several seconds.
watch=4000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sqlite3 "$work/b.db" "CREATE TABLE b (id INTEGER, t TEXT, bl BLOB);
  INSERT INTO b VALUES (1, replace(printf('%.*c', 5000000, 'x'), 'x', 'é'), randomblob(100000000));
  INSERT INTO b VALUES (2, 'small', X'00FF41'), (3, 'text', X'DEADBEEF');"

# Points of the window (its own coordinates) as the program lays it out at its first size.
folder="35 147"; task="128 187"; server="110 598"; connect="183 629"; editor="583 382"; execute="927 617"
queryTab="click:594,127"; resultsTab="click:659,127"
# Leftwards, so that the pointer never lands on the hover box, which shows right of it.
bigBlob=(move:900,245 move:890,246 move:880,244)
bigText=(move:730,245 move:720,246 move:710,244)
firstRow="click:380,245"

# One session of the given program: prints "kind milliseconds" for each action.
session() {
  local vemo=$1 xvfb pid window
  start_screen
  start_connected "$vemo" BIG "$work/b.db"
  xdotool type --delay 5 "SELECT * FROM b"; sleep 0.3
  xdotool mousemove --window "$window" $execute click 1
  # The rows, and the first paints of the grid, whatever they cost.
  sleep 8
  measure() { echo "$1 $("$xreplies" "$window" 300 "$watch" "$2" | sed -E 's/longest wait for an answer ([0-9.]+) ms.*/\1/')"; }
  for point in "${bigBlob[@]}"; do measure "move-over-100MB-blob" "$point"; done
  for point in "${bigText[@]}"; do measure "move-over-10MB-text" "$point"; done
  measure "resize" "resize:1000,800"
  measure "resize" "resize:1024,852"
  xdotool mousemove --window "$window" 594 127 click 1; sleep 2
  measure "results-tab" "$resultsTab"
  measure "query-tab" "$queryTab"
  measure "results-tab" "$resultsTab"
  measure "click-first-row" "$firstRow"
  end_session
}

echo "a results grid holding a 10 MB text and a 100 MB blob in its first row; $sessions sessions"
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/program.all"; : >"$work/peer.all"
for ((s = 0; s < sessions; s++)); do
  session_order "$s"
  for who in "${order[@]}"; do
    session "$(build_of "$who")" | tee -a "$work/$who.all" | sed "s/^/  session $((s + 1)), $who: /; s/$/ ms/"
  done
done
echo "longest wait for an answer, by action"
for who in program ${peer:+peer}; do
  sort -k1,1 -k2,2n "$work/$who.all" |
    awk -v who="$who" '{ worst[$1] = $2 } END { for (k in worst) printf "  %s: %s %s ms\n", who, k, worst[k] }' | sort
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
