#!/usr/bin/env bash
# Builds the sanitizer test configuration and runs every test through ctest, the threaded ones once more under
# ThreadSanitizer, then the Windows build's core tests under Wine, then builds the Debian package and checks it
# (as root also installing, running and removing it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
clang-format --dry-run -Werror $(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'fuzz/*.cpp' 'bench/*.cpp' 2>/dev/null) \
    || { echo "quivet: clang-format found differences (run clang-format -i on the files above)" >&2; exit 1; }

# The fuzz targets must keep building, and each replays its seeds (the parser fixtures) once.
cmake --preset fuzz -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
for target in build/fuzz/fuzz/*_fuzz; do
    name="$(basename "$target" _fuzz)"
    seeds="tests/fixtures/$name"
    # A target FAMILY_PART without a folder of its own (media_box, media_png) shares its family's fixtures.
    [ -d "$seeds" ] || seeds="tests/fixtures/${name%%_*}"
    [ -d "$seeds" ] || continue
    # Given as files, not as a folder, so the fuzzer only runs them and never adds to the fixtures.
    "$target" "$seeds"/* >/dev/null 2>&1 || { echo "quivet: $name fuzz target fails on its seeds" >&2; exit 1; }
done

cmake --preset test >/dev/null
cmake --build --preset test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --preset test -j "$(nproc)" "$@"

# The tests that run threads (read-ahead, parallel runs, the engine's and the archive reader's threads) again
# under ThreadSanitizer, which cannot share a build with the sanitizers above.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)"
ctest --preset tsan -j "$(nproc)"

# The Windows build of the core, quivet-cli and the core tests, run under Wine, and quivet-cli.exe checked
# against the Linux quivet-cli just built.
scripts/test-windows.sh "$PWD/build/test/src/cli/quivet-cli"

tests/package/check_package.sh "$(scripts/package.sh)"
