#!/usr/bin/env bash
# Runs a command with a session bus and a secret-service keyring of its own (gnome-keyring,
# unlocked with a throw-away password), in a temporary home. Bus, daemon and home are gone
# afterwards; the user's own keyring is never reached.
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  shift
  # The login keyring is made and unlocked with the password read from standard input.
  head -c 24 /dev/urandom | base64 | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
  daemon=$!
  stop() { kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; }
  trap stop EXIT
  for _ in $(seq 1 200); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
         org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
      break
    fi
    if ! kill -0 "$daemon" 2>/dev/null; then
      echo "the keyring daemon did not start" >&2
      exit 1
    fi
    sleep 0.05
  done
  "$@"
  exit $?
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT HUP
mkdir -m 700 "$dir/run"
# Whatever desktop the caller sits in, the keychain library takes the secret service.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION GNOME_KEYRING_CONTROL
HOME="$dir" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
  XDG_RUNTIME_DIR="$dir/run" dbus-run-session -- bash "$0" --inside "$@"
