#!/usr/bin/env bash
# Builds Kelo if needed and starts the game: the jingle, the home screen, then the intro and Level01
# for a new player or the map for a returning one. Extra arguments go to the game.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/build.sh" Release
exec "$ROOT/build/release/kelo" "$@"
