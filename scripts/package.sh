#!/usr/bin/env bash
# Builds the Debian package of Quivet from a release build and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >&2
rm -f build/release/quivet_*.deb
(cd build/release && cpack -G DEB >&2)
ls "$PWD"/build/release/quivet_*.deb
