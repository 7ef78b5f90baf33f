#!/usr/bin/env bash
# Runs Quivet's main job: dates a folder tree from its contents.
#   scripts/run.sh                   a scratch copy of the bundled sample tree: the window opens on it when
#                                    there is a display, else quivet-cli dates it for real and prints the table
#   scripts/run.sh FOLDER [--apply]  FOLDER as a trial run (nothing written) unless --apply is given
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/install-deps.sh
# Only the two programs, optimised: the test suite is scripts/test.sh's business.
cmake --preset release >/dev/null
cmake --build --preset run -j "$(nproc)" >&2
cli="$root/build/release/src/cli/quivet-cli"

if [ $# -eq 0 ]; then
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/quivet-sample-XXXXXX")"
    cp -r sample/. "$scratch/"
    rm "$scratch/times.tsv"
    mkdir -p "$scratch/空のフォルダ"
    while IFS=$'\t' read -r path stamp; do
        case "$path" in ''|'#'*) continue ;; esac
        touch -h -d "$stamp" "$scratch/$path"
    done < sample/times.tsv
    gui="$root/build/release/src/app/quivet"
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$gui" ]; then
        echo "quivet: opening the window on the sample tree in $scratch" >&2
        exec "$gui" "$scratch"
    fi
    echo "quivet: dating the sample tree in $scratch (hidden files and thumbs.db are skipped, *.bak left out," >&2
    echo "quivet: names starting with a date give their files that date, empty folders get 1980/01/01)" >&2
    status=0
    "$cli" --name-dates --exclude='(?i)\.bak$' --empty-folders "$scratch" || status=$?
    echo "quivet: the sample tree stays in $scratch" >&2
    exit "$status"
fi

folder="$1"
shift
mode=(--trial)
if [ "${1:-}" = "--apply" ]; then
    mode=()
    shift
fi
exec "$cli" "${mode[@]}" "$@" "$folder"
