#!/usr/bin/env bash
# Installs what is missing, builds, and plays a scene full screen:
#   bash tools/play.sh [lovescene|starparade|plasmatitle|cityintro]
# The Space bar ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
scene="${1:-lovescene}"
case "$scene" in
  lovescene|starparade|plasmatitle|cityintro) ;;
  *) echo "play.sh: unknown scene '$scene' (lovescene, starparade, plasmatitle, cityintro)" >&2; exit 2 ;;
esac
bash tools/deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play --target "$scene"
exec "build/play/bin/$scene"
