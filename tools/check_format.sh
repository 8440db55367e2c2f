#!/usr/bin/env bash
# Fails when a C or C++ file the repository tracks differs from what
# clang-format (.clang-format at the root) makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: every file as clang-format has it"
