#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug -j "$(nproc)"
