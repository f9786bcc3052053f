#!/usr/bin/env bash
# Configures and builds Kelo into build/<config>. Usage: build.sh [Release|Debug|Asan]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CONFIG="${1:-Release}"
"$ROOT/scripts/setup.sh"
BUILD="$ROOT/build/$(echo "$CONFIG" | tr 'A-Z' 'a-z')"
EXTRA=()
if [ "$CONFIG" = "Asan" ]; then
  EXTRA+=(-DCMAKE_BUILD_TYPE=Debug -DKELO_SANITIZE=ON)
else
  EXTRA+=(-DCMAKE_BUILD_TYPE="$CONFIG")
fi
if [ "${CI:-}" = "true" ]; then EXTRA+=(-DKELO_WERROR=ON); fi
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja "${EXTRA[@]}" >/dev/null
fi
cmake --build "$BUILD" --parallel "$(nproc)"
