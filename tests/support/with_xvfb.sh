#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and stops the display afterwards.
#
# Unlike xvfb-run, the X server is waited for once it is stopped, so none is left behind:
# xvfb-run exits without reaping its server, which then falls to whatever adopts orphans (in a
# container that may never reap it, leaving a defunct Xvfb per run). And the display number
# is chosen by Xvfb itself (-displayfd), so tests running in parallel never pick the same one.
set -euo pipefail

dir=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# The server accepts every cookie of its file whatever display it is written for; the client
# looks for its own display's entry, added once the number is known.
cookie=$(mcookie)
touch "$dir/auth"
xauth -q -f "$dir/auth" add :0 . "$cookie"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$dir/auth" 3>"$dir/display" 2>"$dir/log" &
xvfb_pid=$!
for _ in $(seq 1 300); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    cat "$dir/log" >&2
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
display=$(tr -d '[:space:]' <"$dir/display")
if [ -z "$display" ]; then
  echo "Xvfb gave no display number in 30 s" >&2
  exit 1
fi
xauth -q -f "$dir/auth" add ":$display" . "$cookie"

DISPLAY=":$display" XAUTHORITY="$dir/auth" "$@"
