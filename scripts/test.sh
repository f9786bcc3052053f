#!/usr/bin/env bash
# Builds Kelo and runs every test. Usage: test.sh [ctest arguments, e.g. -L core]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/build.sh" Release
cd "$ROOT/build/release"
ctest --output-on-failure -j "$(nproc)" "$@"
