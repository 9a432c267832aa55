#!/usr/bin/env bash
# Sets up and builds the project, starts vexa-server with its demo content on 127.0.0.1
# (ports 8787, 8788 and 8789, the backup line file on 8787) and opens the client against it.
# The server stops when the client window is closed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh vexa vexa-server
BUILD_DIR="${VEXA_BUILD_DIR:-build}"
DATA_DIR="${VEXA_DEMO_DIR:-$PWD/demo-data}"

"$BUILD_DIR/server/vexa-server" --data-dir "$DATA_DIR/server" &
SERVER_PID=$!
trap 'kill $SERVER_PID 2>/dev/null || true' EXIT

# Wait until the first line answers before the client starts checking lines.
for _ in $(seq 1 100); do
  if (exec 3<>/dev/tcp/127.0.0.1/8787) 2>/dev/null; then break; fi
  if ! kill -0 $SERVER_PID 2>/dev/null; then echo "vexa-server did not start" >&2; exit 1; fi
  sleep 0.1
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running the client under a virtual X server (xvfb-run)." >&2
  xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD_DIR/src/app/vexa" --data-dir "$DATA_DIR/client" "$@"
else
  "$BUILD_DIR/src/app/vexa" --data-dir "$DATA_DIR/client" "$@"
fi
