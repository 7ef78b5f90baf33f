#!/usr/bin/env bash
# Runs one libFuzzer target for a number of seconds, seeded from its fixtures.
#   fuzz/run.sh NAME SECONDS      e.g. fuzz/run.sh archive 600
# NAME_fuzz.cpp is the target; tests/fixtures/NAME/ seeds the corpus; findings land in build/fuzz/findings-NAME/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
name="${1:?target name, e.g. archive}"
seconds="${2:-60}"
cd "$root"
scripts/install-deps.sh
# The core's own flags must carry the fuzzer's coverage instrumentation too.
cmake --preset fuzz -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build --preset fuzz --target "${name}_fuzz" -j "$(nproc)"
corpus="build/fuzz/corpus-$name"
findings="build/fuzz/findings-$name"
mkdir -p "$corpus" "$findings"
seeds="tests/fixtures/$name"
# A target FAMILY_PART without a folder of its own (media_box, media_png) shares its family's fixtures.
[ -d "$seeds" ] || seeds="tests/fixtures/${name%%_*}"
if [ -d "$seeds" ]; then
    find "$seeds" -type f -exec cp -n {} "$corpus/" \;
fi
"build/fuzz/fuzz/${name}_fuzz" "$corpus" -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1
