#!/bin/sh
# Runs a program inside a D-Bus session of its own with a throw-away, unlocked Secret Service
# keyring, in a temporary home so that the user's own keyring is never touched.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/share" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The daemon may return before it owns its name on the bus; a request made before then would have
# the bus start a second, locked keyring. So the program starts only once the unlocked one answers.
dbus-run-session -- sh -c '
  printf "%s" throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
    tries=$((tries + 1))
    if [ "$tries" -ge 600 ]; then
      echo "with-keyring.sh: the keyring did not take its name on the bus within 60 s" >&2
      exit 1
    fi
    sleep 0.1
  done
  exec "$@"' sh "$@"
