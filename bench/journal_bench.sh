#!/usr/bin/env bash
# Builds the release quivet-cli and measures what the undo journal costs a real run; arguments go to
# bench/journal_bench.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
cmake --preset release -DQUIVET_BUILD_GUI=OFF >/dev/null
cmake --build --preset release --target quivet-cli -j "$(nproc)" >/dev/null
exec python3 bench/journal_bench.py "$@"
