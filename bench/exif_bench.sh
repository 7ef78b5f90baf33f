#!/usr/bin/env bash
# Times dating photos from their EXIF shooting date: quivet-cli against exiftool, `exiv2 -T rename` and
# `jhead -ft`, each on its own copy of one tree of camera-like photos.
#   bench/exif_bench.sh [WORK_DIR] [RUNS] [FILES]   (default build/bench-exif, 7 and 2000; trees are kept)
# QUIVET_CLI names another quivet-cli to time (default: the release build's).
# The four commands alternate round by round after a warm-up round; before each run the times of its copy are
# reset (untimed), so every run writes every photo. Prints one table: median time, the spread of each round's
# ratio to quivet-cli, the peak memory of each program's own process, and how many photos each left with a
# time other than quivet-cli's. A failing command fails the benchmark. Not a test: run it on an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-exif}"
runs="${2:-7}"
cli="${QUIVET_CLI:-$root/build/release/src/cli/quivet-cli}"
files="${3:-2000}"
folders=$(((files + 24) / 25))

"$root/scripts/install-deps.sh" exiv2 jhead
if [ ! -x "$cli" ]; then
    cmake --preset release -S "$root" -DQUIVET_BUILD_GUI=OFF >/dev/null
    cmake --build --preset release --target quivet-cli -j 2 >/dev/null
fi
tree="$work/tree-$files"
if [ ! -d "$tree" ]; then
    python3 "$root/bench/make_photo_tree.py" "$tree" --files "$files" --folders "$folders"
fi

PYTHONPATH="$root/bench" python3 - "$work" "$runs" "$cli" "$tree" <<'PY'
import os
import shutil
import sys

from bench_common import alternate, print_table

work, runs, cli, tree = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
names = ["quivet-cli --exif", "exiftool", "exiv2 -T rename", "jhead -ft"]
copies = {name: os.path.join(work, "copy-" + name.split()[0]) for name in names}
for copy in copies.values():
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(tree, copy)


def photos(copy):
    return sorted(os.path.join(d, f) for d, _, fs in os.walk(copy) for f in fs if f.endswith(".JPG"))


commands = {
    names[0]: [cli, "--exif", "--last-write=oldest", "--no-progress", copies[names[0]]],
    names[1]: ["exiftool", "-q", "-q", "-r", "-FileModifyDate<DateTimeOriginal", copies[names[1]]],
    names[2]: ["exiv2", "-T", "rename"] + photos(copies[names[2]]),
    names[3]: ["jhead", "-q", "-ft"] + photos(copies[names[3]]),
}
UNDATED = 1262304000  # 2010-01-01, before every shooting date of the tree


def reset(name):
    for directory, _, entries in os.walk(copies[name]):
        for entry in entries:
            os.utime(os.path.join(directory, entry), (UNDATED, UNDATED))


times, peaks = alternate(commands, runs, before=reset)
relative = [os.path.relpath(p, copies[names[0]]) for p in photos(copies[names[0]])]


def mtimes(name):
    return [os.stat(os.path.join(copies[name], r)).st_mtime_ns // 10**9 for r in relative]


reference = mtimes(names[0])
notes = {}
for name in names[1:]:
    differ = sum(a != b for a, b in zip(reference, mtimes(name)))
    notes[name] = f"{differ} photos dated otherwise than by quivet-cli"
print(f"{len(relative)} photos in {sum(1 for _ in os.walk(copies[names[0]])) - 1} folders, "
      f"{runs} alternating rounds after a warm-up (each command on its own copy, times reset before each run)")
print_table(times, peaks, names[0], width=20, extra=notes)
PY
