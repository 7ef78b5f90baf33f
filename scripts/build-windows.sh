#!/usr/bin/env bash
# Cross-builds quivet_core, quivet-cli and the core tests for 64-bit Windows with MinGW-w64, in build/windows.
# PCRE2 (from Debian's own source package) and GoogleTest (from Debian's googletest sources) are built for
# Windows once, into build/windows/deps, and kept there.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++-mingw-w64-x86-64-posix googletest dpkg-dev wine wine64

build=build/windows
deps="$PWD/$build/deps"
cache="$PWD/$build/deps-cache"
toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"
pcre2_version=10.42
pcre2_debian_version=10.42-1
mkdir -p "$deps" "$cache"

# The Debian sources configured for binary packages, once more as source entries (deb822 or one-line form).
add_source_entries() {
    local list=/etc/apt/sources.list.d/quivet-deb-src.sources
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "quivet: no deb-src entry: add one for the Debian sources (as root) to fetch PCRE2's source" >&2
        exit 1
    fi
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$list"
    else
        grep -hE '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/quivet-deb-src.list
    fi
    apt-get update -qq -o DPkg::Lock::Timeout=600
}

fetch_pcre2_source() {
    local tarball="$cache/pcre2_$pcre2_version.orig.tar.gz"
    if [ -f "$tarball" ]; then
        return
    fi
    add_source_entries
    # apt-get source works in the current folder; another apt run may hold the lists for a while.
    for attempt in 1 2 3 4 5 6; do
        if (cd "$cache" && apt-get source --download-only -qq "pcre2=$pcre2_debian_version" >/dev/null 2>&1); then
            break
        fi
        [ "$attempt" -eq 1 ] && [ "$(id -u)" -eq 0 ] && apt-get update -qq -o DPkg::Lock::Timeout=600
        sleep 10
    done
    [ -f "$tarball" ] || { echo "quivet: apt-get source pcre2=$pcre2_debian_version failed" >&2; exit 1; }
}

# Runs a command with its output in LOG, shown only when it fails.
quietly() {
    local log="$1"
    shift
    "$@" >>"$log" 2>&1 || { tail -40 "$log" >&2; echo "quivet: failed: $*" >&2; exit 1; }
}

# Builds a CMake project for Windows and installs it into $deps, unless it is there already.
build_dependency() {
    local name="$1" source="$2" stamp="$deps/.$1-installed" log="$cache/$1-build.log"
    shift 2
    [ -f "$stamp" ] && return
    echo "quivet: building $name for Windows" >&2
    : >"$log"
    quietly "$log" cmake -S "$source" -B "$cache/$name-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF "$@"
    quietly "$log" cmake --build "$cache/$name-build" -j "${QUIVET_JOBS:-$(nproc)}"
    quietly "$log" cmake --install "$cache/$name-build"
    touch "$stamp"
}

if [ ! -f "$deps/.pcre2-installed" ]; then
    fetch_pcre2_source
    rm -rf "$cache/pcre2-$pcre2_version"
    tar -xzf "$cache/pcre2_$pcre2_version.orig.tar.gz" -C "$cache"
    build_dependency pcre2 "$cache/pcre2-$pcre2_version" -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF \
        -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_JIT=OFF
fi
# A static PCRE2 on Windows must be declared so to its users, or they look for its functions in a DLL.
grep -q PCRE2_STATIC "$deps/lib/pkgconfig/libpcre2-8.pc" ||
    sed -i 's/^Cflags: .*/& -DPCRE2_STATIC/' "$deps/lib/pkgconfig/libpcre2-8.pc"
build_dependency googletest /usr/src/googletest -Dgtest_disable_pthreads=OFF

export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
export PKG_CONFIG_LIBDIR="$deps/lib/pkgconfig"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "${QUIVET_JOBS:-$(nproc)}"
