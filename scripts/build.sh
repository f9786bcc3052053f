#!/usr/bin/env bash
# Configures and builds Kelo into build/<config>. Usage: build.sh [Release|Debug|Asan|Fuzz]
# Asan: the tests under AddressSanitizer and UBSan (float-to-integer overflow included), built with
# clang like the fuzz targets.
# Fuzz: only the libFuzzer targets of tests/fuzz, with clang, without generated content.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CONFIG="${1:-Release}"
"$ROOT/scripts/setup.sh"
BUILD="$ROOT/build/$(echo "$CONFIG" | tr 'A-Z' 'a-z')"
EXTRA=()
TARGET=()
if [ "$CONFIG" = "Asan" ]; then
  export CC=clang CXX=clang++
  EXTRA+=(-DCMAKE_BUILD_TYPE=Debug -DKELO_SANITIZE=ON)
elif [ "$CONFIG" = "Fuzz" ]; then
  export CC=clang CXX=clang++
  # Optimised but with full stacks: the fuzzer's speed is its reach.
  EXTRA+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_FUZZ=ON -DKELO_BUILD_CONTENT=OFF)
  TARGET=(--target fuzz)
else
  EXTRA+=(-DCMAKE_BUILD_TYPE="$CONFIG")
fi
if [ "${CI:-}" = "true" ]; then EXTRA+=(-DKELO_WERROR=ON); fi
# A folder configured with another compiler than the one asked for starts afresh.
if [ -n "${CXX:-}" ] && [ -f "$BUILD/CMakeCache.txt" ] &&
  ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*$CXX" "$BUILD/CMakeCache.txt"; then
  rm -rf "$BUILD"
fi
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja "${EXTRA[@]}" >/dev/null
fi
cmake --build "$BUILD" --parallel "${KELO_JOBS:-$(nproc)}" "${TARGET[@]}"
