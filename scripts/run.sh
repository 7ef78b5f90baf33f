#!/usr/bin/env bash
# Runs Quivet's main job: dates a folder tree. Without arguments it works on a scratch copy of the sample tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" >&2

echo "quivet: the program is built (build/dev); the run itself comes with the command-line program." >&2
