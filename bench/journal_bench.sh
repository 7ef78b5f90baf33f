#!/usr/bin/env bash
# Builds the release quivet-cli and measures what the undo journal costs a real run; arguments go to
# bench/journal_bench.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/bench/build_cli.sh"
exec python3 "$root/bench/journal_bench.py" "$@"
