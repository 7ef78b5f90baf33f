#!/usr/bin/env bash
# Builds the release quivet-cli that the benchmarks time (installing what is missing first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quivet-cli -j "$(nproc)" >/dev/null
