#!/usr/bin/env bash
# Builds the release configuration and runs the command-line benchmark; arguments go to bench/cli_bench.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/bench/build_cli.sh"
exec python3 "$root/bench/cli_bench.py" "$@"
