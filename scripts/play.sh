#!/usr/bin/env bash
# Builds Kelo if needed and starts the game. Extra arguments go to the game.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/build.sh" Release
exec "$ROOT/build/release/kelo" "$@"
