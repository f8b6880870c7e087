#!/bin/bash
# Ctrl+V of a 10,000-line script of INSERT statements (700,000 bytes) into the shown main window, as a
# user meets it: the program runs on a private X server (Xvfb), with its data in a temporary folder; the
# SQLite query page is chosen and the editor clicked as a user would (xdotool), the script is on the
# desktop's clipboard (xclip), and xreplies asks the window a question every 3 ms while it presses
# Ctrl+V. Each paste follows Ctrl+A and Delete and a pause. Printed: the longest wait for an answer of
# each paste, and the medians of the sessions' first pastes and of the later ones.
# With a peer (another build of the program), the sessions alternate between the two.
#
#   bench/paste_in_window.sh [sessions] [pastes a session] [program] [peer]
#     defaults: 5, 5, build/test/bin/vemo; xreplies is taken from beside the program
# Needs the Debian packages xvfb, xdotool and xclip, and an X test extension library at build time
# (libxtst-dev) for xreplies.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sessions=${1:-5}
pastes=${2:-5}
program=$(realpath "${3:-$root/build/test/bin/vemo}")
peer=${4:+$(realpath "$4")}
source "$root/bench/window_session.sh"
find_tools xclip

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < 10000; i++)); do
  printf "INSERT INTO t VALUES(%06d, 'customer %06d', 'note', 12.50, NULL);\n" "$i" "$i"
done >"$work/script.sql"

# One session of the given program: prints the longest wait of each paste, one a line.
session() {
  local xvfb pid window
  start_screen
  rm -rf "$work/data"
  start_program "$1"
  sleep 1
  # The SQLite folder, its query task, then the editor, at their places in the window.
  xdotool mousemove --window "$window" 35 147 click 1
  sleep 0.5
  xdotool mousemove --window "$window" 128 187 click 1
  sleep 0.5
  xdotool mousemove --window "$window" 555 380 click 1
  sleep 0.3
  xclip -selection clipboard -i "$work/script.sql" 2>/dev/null
  for ((p = 0; p < pastes; p++)); do
    xdotool key ctrl+a Delete
    sleep 1.5
    "$xreplies" "$window" 300 1200 ctrl+v | sed -E 's/longest wait for an answer ([0-9.]+) ms.*/\1/'
  done
  end_session
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "Ctrl+V of $(wc -c <"$work/script.sql") bytes into the shown main window; $sessions sessions of $pastes pastes"
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/program.first"; : >"$work/program.later"; : >"$work/peer.first"; : >"$work/peer.later"
for ((s = 0; s < sessions; s++)); do
  session_order "$s"
  for who in "${order[@]}"; do
    mapfile -t waits < <(session "$(build_of "$who")")
    echo "  session $((s + 1)), $who: ${waits[*]} ms"
    echo "${waits[0]}" >>"$work/$who.first"
    printf '%s\n' "${waits[@]:1}" >>"$work/$who.later"
  done
done
echo "longest wait for an answer (medians)"
for who in program ${peer:+peer}; do
  echo "  $who: first paste $(median <"$work/$who.first") ms, later pastes $(median <"$work/$who.later") ms (highest $(sort -n "$work/$who.later" "$work/$who.first" | tail -1) ms)"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
