#!/bin/bash
# Execute of a large statement and of a long script in the shown main window, as a user meets them:
# the program runs on a private X server (Xvfb) with its data in a temporary folder; the SQLite query
# page of a stored server is chosen and connected as a user would (xdotool), the text is pasted from
# the desktop's clipboard (xclip), and xreplies asks the window a question every 3 ms while it
# clicks Execute and the work runs. Each case runs in a session of its own.
# Cases: SELECT length('a...') of 10 MB and of 50 MB (the literal in lines of 100 characters, so
# that the paste, which lays out each line, is not what is measured), and scripts of 2,000 and
# 31,232 single-row INSERTs.
# Printed: the longest wait for an answer from the click on, and the memory the process holds at its
# peak (VmHWM) before and after the Execute. With a peer (another build of the program), the
# sessions alternate between the two.
#
#   bench/execute_in_window.sh [sessions] [program] [peer] [cases]
#     defaults: 1, build/test/bin/vemo, none, "statement:10 statement:50 script:2000 script:31232"
# Needs the Debian packages xvfb, xdotool, xclip and sqlite3, and an X test extension library at
# build time (libxtst-dev) for xreplies.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sessions=${1:-1}
program=$(realpath "${2:-$root/build/test/bin/vemo}")
peer=${3:+$(realpath "$3")}
cases=${4:-statement:10 statement:50 script:2000 script:31232}
source "$root/bench/window_session.sh"
find_tools xclip sqlite3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The text of a case, written once.
text_of() {
  local kind=${1%%:*} size=${1#*:} file=$work/$1.sql
  [ -f "$file" ] || if [ "$kind" = statement ]; then
    # size MB: a SELECT around a literal of 100-character lines.
    { printf "SELECT length('"
      head -c $((size * 10000 * 100)) /dev/zero | tr '\0' 'a' | fold -w 99
      printf "');\n"; } >"$file"
  else
    for ((i = 0; i < size; i++)); do
      printf "INSERT INTO t VALUES(%06d, 'customer %06d', 'note', 12.50, NULL);\n" "$i" "$i"
    done >"$file"
  fi
  echo "$file"
}

# Points of the window (its own coordinates) as the program lays it out at its first size.
folder="35 147"; task="128 187"; server="110 598"; connect="183 629"; editor="583 382"; execute="click:927,617"

peak_kb() { awk '/VmHWM/ { print $2 }' "/proc/$pid/status"; }
settle() {
  local last=-1 now same=0
  while ((same < 8)); do
    sleep 0.25
    now=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
  done
}

# One case in a session of the given program: prints "longest-wait-ms peak-before-MB peak-after-MB".
session() {
  local vemo=$1 case=$2 xvfb pid window file
  file=$(text_of "$case")
  rm -f "$work/b.db"
  sqlite3 "$work/b.db" "CREATE TABLE t (id INTEGER, name TEXT, note TEXT, amount REAL, extra TEXT)"
  start_screen
  start_connected "$vemo" BENCH "$work/b.db"
  xclip -selection clipboard -i "$file" 2>/dev/null
  # The paste goes in over turns of the event loop: it has ended when the memory the process holds
  # has stopped changing for two seconds.
  xdotool key ctrl+v
  settle
  local before wait
  before=$(peak_kb)
  # Long enough to see the whole of a freeze of tens of seconds.
  wait=$("$xreplies" "$window" 300 "$((8000 + $(stat -c %s "$file") / 1000))" "$execute" |
    sed -E 's/longest wait for an answer ([0-9.]+) ms.*/\1/')
  echo "$wait $((before / 1024)) $(($(peak_kb) / 1024))"
  end_session
}

echo "Execute in the shown main window; $sessions sessions of each case: $cases"
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for case in $cases; do
  for ((s = 0; s < sessions; s++)); do
    session_order "$s"
    for who in "${order[@]}"; do
      read -r waited before after < <(session "$(build_of "$who")" "$case")
      echo "  $case, session $((s + 1)), $who: longest wait for an answer $waited ms; peak memory $before MB before Execute, $after MB after"
    done
  done
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
