#!/bin/bash
# A 50 MB statement put into the shown main window's query editor, as a user meets it: the program
# runs on a private X server (Xvfb) with its data in a temporary folder, the SQLite query page of a
# stored server is chosen and connected as a user would (xdotool), and xreplies asks the window a
# question every 3 ms throughout each step:
#   paste   Ctrl+V of the statement from the desktop's clipboard (xclip), and a key (Right) pressed
#           1.5 s later, while the paste still goes on;
#   delete  Ctrl+A and Delete of it;
#   undo    Ctrl+Z, which brings it back in one step;
#   pick    a double click on it in the SQL history drawer, once it has been executed (which puts
#           it into the history and shows the results), which puts it into the editor again.
# The statement is SELECT length('a...') with its literal in lines of 100 characters. Each step
# starts once the memory the process holds has stopped changing. Printed for each step: the longest
# wait for an answer from its keys on (during and after the step), and the processor time the
# program spent on it, which shows that the step did its work. With a peer (another build of the program), the
# sessions alternate between the two.
#
#   bench/editor_in_window.sh [sessions] [program] [peer] [megabytes]
#     defaults: 3, build/test/bin/vemo, none, 50
# Needs the Debian packages xvfb, xdotool, xclip and sqlite3, and an X test extension library at
# build time (libxtst-dev) for xreplies.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sessions=${1:-3}
program=$(realpath "${2:-$root/build/test/bin/vemo}")
peer=${3:+$(realpath "$3")}
megabytes=${4:-50}
source "$root/bench/window_session.sh"
find_tools xclip sqlite3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{ printf "SELECT length('"
  head -c $((megabytes * 10000 * 100)) /dev/zero | tr '\0' 'a' | fold -w 99
  printf "');\n"; } >"$work/statement.sql"
# Written to disk before the first session, so that the system's writing back of the fresh file falls
# outside it: without this, the first session's paste beside a loaded machine took 264 and 278 ms in
# two runs, the later ones 58 to 88 ms; with it, 65 ms.
sync

# Points of the window (its own coordinates) as the program lays it out at its first size; the
# history's first row lies a fixed distance above the window's bottom edge.
folder="35 147"; task="128 187"; server="110 598"; connect="183 629"; editor="583 382"; execute="927 617"
history_row_above_bottom=97

rss_kb() { awk '/VmRSS/ { print $2 }' "/proc/$pid/status"; }
# The processor time the program has used, in hundredths of a second.
cpu_cs() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# Hundredths of a second as seconds.
seconds() { awk -v cs="$1" 'BEGIN { printf "%.1f", cs / 100 }'; }
settle() {
  local last=-1 now same=0
  while ((same < 8)); do
    sleep 0.25
    now=$(rss_kb)
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
  done
}
waited() { sed -E 's/longest wait for an answer ([0-9.]+) ms.*/\1/'; }

# One session of the given program: prints, for the paste, the delete, the undo and the pick, the
# longest wait in ms and the processor time in s.
session() {
  local xvfb pid window paste delete undo pick cpu height key
  rm -f "$work/b.db"
  sqlite3 "$work/b.db" "CREATE TABLE t (id INTEGER)"
  start_screen
  start_connected "$1" BENCH "$work/b.db"
  xclip -selection clipboard -i "$work/statement.sql" 2>/dev/null
  cpu=$(cpu_cs)
  (sleep 1.8; xdotool key Right) &
  key=$!
  paste=$("$xreplies" "$window" 300 25000 ctrl+v | waited)
  wait "$key"
  settle
  paste="$paste $(seconds $(($(cpu_cs) - cpu)))"
  cpu=$(cpu_cs)
  delete=$("$xreplies" "$window" 300 12000 ctrl+a Delete | waited)
  settle
  delete="$delete $(seconds $(($(cpu_cs) - cpu)))"
  cpu=$(cpu_cs)
  undo=$("$xreplies" "$window" 300 12000 ctrl+z | waited)
  settle
  undo="$undo $(seconds $(($(cpu_cs) - cpu)))"
  xdotool mousemove --window "$window" $execute click 1
  settle
  eval "$(xdotool getwindowgeometry --shell "$window")"
  height=$((HEIGHT - history_row_above_bottom))
  cpu=$(cpu_cs)
  pick=$("$xreplies" "$window" 300 15000 "click:100,$height" "click:100,$height" | waited)
  settle
  pick="$pick $(seconds $(($(cpu_cs) - cpu)))"
  echo "$paste $delete $undo $pick"
  end_session
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "A $(($(stat -c %s "$work/statement.sql") / 1000000)) MB statement in the shown main window's editor; $sessions sessions"
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for who in program peer; do : >"$work/$who.paste"; : >"$work/$who.delete"; : >"$work/$who.undo"; : >"$work/$who.pick"; done
for ((s = 0; s < sessions; s++)); do
  session_order "$s"
  for who in "${order[@]}"; do
    read -r paste pastecpu delete deletecpu undo undocpu pick pickcpu < <(session "$(build_of "$who")")
    echo "  session $((s + 1)), $who: longest wait for an answer (processor time): paste $paste ms ($pastecpu s), delete $delete ms ($deletecpu s), undo $undo ms ($undocpu s), history pick $pick ms ($pickcpu s); load $(cut -d' ' -f1 /proc/loadavg)"
    echo "$paste" >>"$work/$who.paste"; echo "$delete" >>"$work/$who.delete"; echo "$undo" >>"$work/$who.undo"; echo "$pick" >>"$work/$who.pick"
  done
done
echo "longest wait for an answer (medians)"
for who in program ${peer:+peer}; do
  echo "  $who: paste $(median <"$work/$who.paste") ms, delete $(median <"$work/$who.delete") ms, undo $(median <"$work/$who.undo") ms, history pick $(median <"$work/$who.pick") ms"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
