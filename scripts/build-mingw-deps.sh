#!/usr/bin/env bash
# Builds PCRE2 and GoogleTest for Windows (MinGW-w64) from Debian's own sources, once, into
# build/mingw-deps/prefix; later calls find the stamp and do nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

pcre2_version=10.42
pcre2_debian="${pcre2_version}-1"
deps="$PWD/build/mingw-deps"
prefix="$deps/prefix"
toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"
stamp="$prefix/.built-pcre2-${pcre2_debian}-gtest"

[ -f "$stamp" ] && exit 0
mkdir -p "$deps/src"

# The source of the same PCRE2 that the Linux build links, from the configured Debian mirror.
tarball="$deps/src/pcre2_${pcre2_version}.orig.tar.gz"
if [ ! -f "$tarball" ]; then
    if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        if [ "$(id -u)" -ne 0 ]; then
            echo "quivet: add a deb-src entry for Debian (as root) so that PCRE2's source can be fetched" >&2
            exit 1
        fi
        # Beside the configured Debian binary sources: the same mirror and suite, for source packages.
        cat >/etc/apt/sources.list.d/debian-src.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        apt-get update -qq
    fi
    (cd "$deps/src" && apt-get source -qq --download-only "pcre2=${pcre2_debian}" >/dev/null)
fi
rm -rf "$deps/src/pcre2-${pcre2_version}"
tar -xzf "$tarball" -C "$deps/src"

cmake -S "$deps/src/pcre2-${pcre2_version}" -B "$deps/pcre2-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF \
    -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_UNICODE=ON \
    -DPCRE2_SUPPORT_JIT=OFF >/dev/null
cmake --build "$deps/pcre2-build" -j2 >/dev/null
cmake --install "$deps/pcre2-build" >/dev/null

# GoogleTest from Debian's googletest package, built the same way.
cmake -S /usr/src/googletest -B "$deps/gtest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF >/dev/null
cmake --build "$deps/gtest-build" -j2 >/dev/null
cmake --install "$deps/gtest-build" >/dev/null

touch "$stamp"
