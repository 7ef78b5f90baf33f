#!/usr/bin/env bash
# Builds the release configuration and runs the command-line benchmark; arguments go to bench/cli_bench.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quivet-cli -j "$(nproc)" >/dev/null
exec python3 bench/cli_bench.py "$@"
