#!/usr/bin/env bash
# Times dating photos from their EXIF shooting date: quivet-cli against exiftool, each on its own copy of one tree.
#   bench/exif_bench.sh [WORK_DIR]        (default build/bench-exif; the tree is generated once and kept)
# QUIVET_CLI names another quivet-cli to time (default: the release build's).
# Prints files per second for both programs and their ratio. Not a test: run it by hand on an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-exif}"
cli="${QUIVET_CLI:-$root/build/release/src/cli/quivet-cli}"
files=2000
folders=80

if [ ! -x "$cli" ]; then
    cmake --preset release -S "$root" >/dev/null
    cmake --build --preset release --target quivet-cli -j 2
fi
if ! "$cli" --help 2>&1 | grep -q -- '--exif'; then
    echo "exif_bench: $cli has no --exif option" >&2
    exit 1
fi
command -v exiftool >/dev/null || { echo "exif_bench: exiftool (libimage-exiftool-perl) is missing" >&2; exit 1; }

if [ ! -d "$work/tree" ]; then
    python3 "$root/bench/make_photo_tree.py" "$work/tree" --files "$files" --folders "$folders"
fi
rm -rf "$work/copy1" "$work/copy2"
cp -r "$work/tree" "$work/copy1"
cp -r "$work/tree" "$work/copy2"
# Read every photo once so that neither program pays for the first read from disk.
cat "$work"/copy1/*/*/*.JPG "$work"/copy2/*/*/*.JPG >/dev/null

t0=$(date +%s.%N)
"$cli" --exif --last-write=oldest "$work/copy1" >/dev/null || true
t1=$(date +%s.%N)
exiftool -q -q -r '-FileModifyDate<DateTimeOriginal' "$work/copy2" >/dev/null
t2=$(date +%s.%N)

# Both must have given each photo the same last-write time, its shooting date.
differ=0
while IFS= read -r -d '' photo; do
    relative="${photo#"$work/copy1/"}"
    if [ "$(stat -c %Y "$photo")" != "$(stat -c %Y "$work/copy2/$relative")" ]; then
        differ=$((differ + 1))
    fi
done < <(find "$work/copy1" -name '*.JPG' -print0)

python3 - "$files" "$t0" "$t1" "$t2" "$differ" <<'PY'
import sys
files, t0, t1, t2, differ = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
quivet, exiftool = t1 - t0, t2 - t1
print(f"quivet-cli --exif --last-write=oldest: {quivet:8.2f} s  {files / quivet:10.0f} files/s")
print(f"exiftool '-FileModifyDate<DateTimeOriginal': {exiftool:8.2f} s  {files / exiftool:10.0f} files/s")
print(f"ratio: {exiftool / quivet:.1f} times faster")
print(f"photos whose last-write times differ between the two copies: {differ}")
PY
