#!/usr/bin/env bash
# Builds the sanitizer test configuration and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
clang-format --dry-run -Werror $(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'fuzz/*.cpp' 'bench/*.cpp' 2>/dev/null) \
    || { echo "quivet: clang-format found differences (run clang-format -i on the files above)" >&2; exit 1; }

cmake --preset test >/dev/null
cmake --build --preset test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --preset test -j "$(nproc)" "$@"
