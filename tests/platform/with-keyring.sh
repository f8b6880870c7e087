#!/bin/sh
# Runs a program inside a D-Bus session of its own with a throw-away, unlocked Secret Service
# keyring, in a temporary home so that the user's own keyring is never touched. No prompt of the
# keyring can show (there is no display): with --locked first, the keyring is made in a session
# before and is found locked, and stays so; with --new, no keyring is made, and its first use is
# refused. VEMO_TEST_KEYRING tells the program which (unlocked, locked or new).
set -eu
state=unlocked
case "${1:-}" in
--locked | --new)
  state=${1#--}
  shift
  ;;
esac
export VEMO_TEST_KEYRING="$state"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/share" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The daemon may take its name on the bus only after it has returned. A call before that has the bus
# start a second daemon, which holds no unlocked keyring, so the program starts once the name has an
# owner (asking whether it has one starts nothing). The minute allowed is for a loaded machine only.
# shellcheck disable=SC2016 # expanded by the inner shell
wait_for_daemon='
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q "boolean true"; do
  tries=$((tries + 1))
  if [ "$tries" -ge 600 ]; then
    echo "with-keyring.sh: the keyring daemon did not take its name on the bus" >&2
    exit 1
  fi
  sleep 0.1
done'
if [ "$state" = locked ]; then
  # The daemon that made the keyring is ended by its own process id.
  # shellcheck disable=SC2016 # expanded by the inner shell
  dbus-run-session -- sh -ec "
printf '%s' throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
$wait_for_daemon"'
pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets | awk "/uint32/ {print \$2}")
kill "$pid"'
fi
if [ "$state" = unlocked ]; then
  start='printf "%s" throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null'
else
  start='gnome-keyring-daemon --start --components=secrets >/dev/null'
fi
# The program is told the process id of the daemon started here (VEMO_TEST_KEYRING_DAEMON), so that
# a test that holds the daemon stopped holds this one, and sees when another has taken its place.
# shellcheck disable=SC2016 # expanded by the inner shell
dbus-run-session -- sh -ec "
$start
$wait_for_daemon"'
VEMO_TEST_KEYRING_DAEMON=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets | awk "/uint32/ {print \$2}")
export VEMO_TEST_KEYRING_DAEMON
"$@"' sh "$@"
