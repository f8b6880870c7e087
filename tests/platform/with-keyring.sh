#!/bin/sh
# Runs a program inside a D-Bus session of its own with a throw-away, unlocked Secret Service
# keyring, in a temporary home so that the user's own keyring is never touched.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/share" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c 'printf "%s" throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' sh "$@"
