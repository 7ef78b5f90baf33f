#!/usr/bin/env bash
# Builds the sanitizer test configuration and runs every test through ctest.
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
    [ -d "$seeds" ] || continue
    # Given as files, not as a folder, so the fuzzer only runs them and never adds to the fixtures.
    "$target" "$seeds"/* >/dev/null 2>&1 || { echo "quivet: $name fuzz target fails on its seeds" >&2; exit 1; }
done

cmake --preset test >/dev/null
cmake --build --preset test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --preset test -j "$(nproc)" "$@"

# The Windows build of the core, quivet-cli and the core tests, run under Wine. Skipped where Wine is missing or
# cannot start, unless QUIVET_REQUIRE_WINE is set (CI installs Wine: there it must run).
skip_windows() {
    if [ -n "${QUIVET_REQUIRE_WINE:-}" ]; then
        echo "quivet: $1, but the Windows tests are required here" >&2
        exit 1
    fi
    echo "quivet: $1: the Windows tests are skipped" >&2
    exit 0
}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || skip_windows "Wine (wine64) is not installed"
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip_windows "MinGW-w64 is not installed"
export WINEPREFIX="$PWD/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The first start makes the prefix (half a minute); a Wine that cannot start says so here, not in every test.
timeout 300 "$wine" cmd /c exit 0 >/dev/null 2>&1 </dev/null || skip_windows "Wine cannot start"
cmake --preset windows -DQUIVET_LINUX_CLI="$PWD/build/test/src/cli/quivet-cli" >/dev/null
cmake --build --preset windows -j "$(nproc)" >/dev/null
ctest --preset windows -j "$(nproc)" --timeout 300
"$(dirname "$wine")/wineserver" -k 2>/dev/null || true
