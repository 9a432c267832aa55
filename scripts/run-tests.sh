#!/usr/bin/env bash
# Sets up, builds and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR="${VEXA_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
# The suites mostly wait (on sockets, renders, a browser), so they run side by side, one per
# processor; each takes its own ports (port 0) and its own virtual display.
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 300 -j"$(nproc)"
