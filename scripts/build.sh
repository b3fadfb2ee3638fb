#!/usr/bin/env bash
# Configures (once) and builds the project in build/ with Ninja.
# Usage: scripts/build.sh [extra cmake options]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZENLARK_BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Debug}" "$@"
fi
cmake --build "$build"
