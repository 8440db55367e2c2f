#!/usr/bin/env bash
# The benchmark: builds the release preset and prints one table (frame cost
# against SDL and memcpy, start-up and peak memory of the real executables
# under Xvfb, pacing). Not part of the tests. Extra arguments go to
# scene_bench (e.g. --rounds 5, --benchmark_out=bench.json).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target scene_bench empty_sdl present_probe \
  lovescene starparade plasmatitle cityintro >/dev/null
bin="$PWD/build/release/bin"

# A private X server for the real executables, on the first free display.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(dpkg-query -W -f='Mesa ${Version}' libgl1-mesa-dri 2>/dev/null), SDL $(dpkg-query -W -f='${Version}' libsdl2-2.0-0 2>/dev/null)"
DISPLAY=":$n" "$bin/scene_bench" --bin "$bin" --probe "$bin/present_probe.so" --xdotool "$(command -v xdotool)" "$@"
