#!/bin/bash
# A query without end in the shown main window, as a user meets it: the program runs on a private X
# server (Xvfb) with its data in a temporary folder; the SQLite query page of a stored server (an
# empty file) is chosen and connected as a user would (xdotool), the query is pasted from the
# desktop's clipboard (xclip) and Execute clicked. From the click on, the memory the process holds
# (VmRSS) is read every 100 ms, until it has not changed for 3 s (the fill has stopped) or it reaches
# `most` MB: a build that never stops is ended there, so that the machine keeps its memory.
# Cases: rows (WITH RECURSIVE c(x) ... SELECT x FROM c) and blobs (SELECT x, randomblob(200000) FROM c).
# Printed: the seconds from the click until the memory last grew, the memory the process held at its
# peak (VmHWM), and whether the fill stopped by itself. With a peer (another build of the program),
# the sessions alternate between the two.
#
#   bench/endless_in_window.sh [sessions] [program] [peer] [cases] [most]
#     defaults: 1, build/test/bin/vemo, none, "rows blobs", 4096
# Needs the Debian packages xvfb, xdotool, xclip and sqlite3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sessions=${1:-1}
program=$(realpath "${2:-$root/build/test/bin/vemo}")
peer=${3:+$(realpath "$3")}
cases=${4:-rows blobs}
most_mb=${5:-4096}
source "$root/bench/window_session.sh"
for tool in Xvfb xdotool xclip sqlite3; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

text_of() {
  local endless="WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
  case $1 in
  rows) echo "$endless SELECT x FROM c" ;;
  blobs) echo "$endless SELECT x, randomblob(200000) FROM c" ;;
  esac
}

# Points of the window (its own coordinates) as the program lays it out at its first size.
folder="35 147"; task="128 187"; server="110 598"; connect="183 629"; editor="583 382"; execute="927 617"

kb_of() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0; }
now() { date +%s.%N; }

# One case in a session of the given program: prints "seconds peak-MB stopped|ended-at-most".
session() {
  local vemo=$1 case=$2 xvfb pid window
  rm -f "$work/b.db"
  sqlite3 "$work/b.db" "CREATE TABLE t (id INTEGER)"
  start_screen
  start_connected "$vemo" BENCH "$work/b.db"
  text_of "$case" | xclip -selection clipboard -i 2>/dev/null
  xdotool key ctrl+v; sleep 1
  local start last=-1 changed rss outcome=stopped
  start=$(now)
  changed=$start
  xdotool mousemove --window "$window" $execute click 1
  while :; do
    sleep 0.1
    rss=$(kb_of VmRSS)
    if [ "$rss" != "$last" ]; then last=$rss; changed=$(now); fi
    if ((rss >= most_mb * 1024)); then outcome=ended-at-most; changed=$(now); break; fi
    awk -v a="$(now)" -v b="$changed" 'BEGIN { exit !(a - b >= 3) }' && break
  done
  local peak
  peak=$(kb_of VmHWM)
  awk -v a="$changed" -v b="$start" -v p="$peak" -v o="$outcome" \
    'BEGIN { printf "%.1f %d %s\n", a - b, p / 1024, o }'
  end_session
}

echo "A query without end in the shown main window; $sessions sessions of each case: $cases (ended at $most_mb MB)"
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for case in $cases; do
  for ((s = 0; s < sessions; s++)); do
    session_order "$s"
    for who in "${order[@]}"; do
      read -r seconds peak outcome < <(session "$(build_of "$who")" "$case")
      echo "  $case, session $((s + 1)), $who: $outcome after $seconds s; peak memory $peak MB (load $(cut -d' ' -f1 /proc/loadavg))"
    done
  done
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
