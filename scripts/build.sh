#!/usr/bin/env bash
# Installs what the project needs, then configures and builds it in ./build (or $VEXA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${VEXA_BUILD_DIR:-build}"
# A compiler cache, when the machine has one, makes rebuilds in other build folders cheap.
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${LAUNCHER[@]}" >/dev/null
ninja -C "$BUILD_DIR" "$@"
