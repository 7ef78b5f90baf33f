#!/usr/bin/env bash
# Installs the Debian packages Quivet needs to build and test, and any named as arguments (what a benchmark
# needs beside them); does nothing when all are there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libpcre2-dev
    libgtest-dev libgmock-dev
    fonts-ipafont-gothic
    clang libclang-rt-14-dev
    zip unzip p7zip-full libarchive-tools jlha-utils libimage-exiftool-perl
    xvfb xauth time
    scdoc librsvg2-bin gzip dpkg-dev desktop-file-utils appstream man-db shared-mime-info lintian
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "quivet: these Debian packages are missing: ${missing[*]}" >&2
    echo "quivet: install them as root: apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "quivet: installing ${missing[*]}" >&2
# Another package manager (unattended upgrades at boot) may hold the dpkg lock for a while: wait for it.
echo "quivet: if another package manager holds the dpkg lock, waiting for it up to 10 minutes" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq -o DPkg::Lock::Timeout=600
apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
