#!/usr/bin/env bash
# scripts/install-deps.sh with stand-ins for dpkg-query, id and apt-get on PATH: every apt-get call waits a
# bounded time for the dpkg lock, and the script says so before it starts.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
stubs="$(mktemp -d)"
trap 'rm -rf "$stubs"' EXIT
printf '#!/bin/sh\nexit 1\n' >"$stubs/dpkg-query"             # every package missing
printf '#!/bin/sh\necho 0\n' >"$stubs/id"                      # as root
printf '#!/bin/sh\necho "$*" >>"%s/calls"\n' "$stubs" >"$stubs/apt-get"
chmod +x "$stubs"/*
PATH="$stubs:$PATH" bash "$root/scripts/install-deps.sh" 2>"$stubs/err"
grep -q 'dpkg lock' "$stubs/err" || { echo "no word of the lock wait:"; cat "$stubs/err"; exit 1; }
[ "$(wc -l <"$stubs/calls")" -eq 2 ] || { echo "expected apt-get update and install:"; cat "$stubs/calls"; exit 1; }
if grep -v -- '-o DPkg::Lock::Timeout=600' "$stubs/calls"; then
    echo "an apt-get call above does not wait for the dpkg lock"
    exit 1
fi
