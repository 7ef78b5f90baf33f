#!/usr/bin/env bash
# Times dating phone and camera files (HEIC and raw photos, MP4 and MOV films with their movie header at the end)
# from the dates they carry: `quivet-cli --media-dates` against exiftool, each on its own copy of one tree.
#   bench/media_bench.sh [WORK_DIR] [RUNS] [FILES] [FILM_MB]   (default build/bench-media, 7, 1000 and 100)
# QUIVET_CLI names another quivet-cli to time (default: the release build's).
# The commands alternate round by round after a warm-up round; before each run the times of its copy are reset
# (untimed), so every run writes every file. Prints one table (median time, the spread of each round's ratio to
# quivet-cli, peak memory of each program's own process, files dated otherwise than by quivet-cli) and the share
# of the tree's bytes quivet-cli read, counted from its read calls under strace. Films are sparse files.
# Not a test: run it on an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-media}"
runs="${2:-7}"
files="${3:-1000}"
film_mb="${4:-100}"
cli="${QUIVET_CLI:-$root/build/release/src/cli/quivet-cli}"

"$root/scripts/install-deps.sh" libimage-exiftool-perl strace time
if [ ! -x "$cli" ]; then
    cmake --preset release -S "$root" -DQUIVET_BUILD_GUI=OFF >/dev/null
    cmake --build --preset release --target quivet-cli -j 2 >/dev/null
fi
tree="$work/tree-$files-$film_mb"
if [ ! -d "$tree" ]; then
    python3 "$root/bench/make_media_tree.py" "$tree" --files "$files" --film-mb "$film_mb"
fi

PYTHONPATH="$root/bench" python3 - "$work" "$runs" "$cli" "$tree" <<'PY'
import os
import re
import shutil
import subprocess
import sys

from bench_common import alternate, print_table

work, runs, cli, tree = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
names = ["quivet-cli --media-dates", "exiftool"]
copies = {name: os.path.join(work, "copy-" + name.split()[0]) for name in names}
for copy in copies.values():
    shutil.rmtree(copy, ignore_errors=True)
    subprocess.run(["cp", "-r", "--sparse=always", tree, copy], check=True)

# Both take the shooting date: quivet-cli's "oldest" last-write rule takes the capture date; exiftool takes the
# last of the assignments a file has (QuickTime's CreateDate, Apple's CreationDate, EXIF DateTimeOriginal, and
# its composite with OffsetTimeOriginal, which makes the date the instant quivet-cli takes too).
quivet = [cli, "--media-dates", "--last-write=oldest", "--creation=keep", "--no-progress", "--no-journal",
          "--output=/dev/null"]
commands = {
    names[0]: quivet + [copies[names[0]]],
    names[1]: ["exiftool", "-q", "-q", "-m", "-r", "-api", "QuickTimeUTC", "-FileModifyDate<CreateDate",
               "-FileModifyDate<CreationDate", "-FileModifyDate<DateTimeOriginal",
               "-FileModifyDate<SubSecDateTimeOriginal", copies[names[1]]],
}
UNDATED = 1262304000  # 2010-01-01, before every date of the tree


def media(copy):
    return sorted(os.path.join(d, f) for d, _, fs in os.walk(copy) for f in fs)


def reset(name):
    for path in media(copies[name]):
        os.utime(path, (UNDATED, UNDATED))


times, peaks = alternate(commands, runs, before=reset)
relative = [os.path.relpath(p, copies[names[0]]) for p in media(copies[names[0]])]


def mtimes(name):
    return [os.stat(os.path.join(copies[name], r)).st_mtime_ns // 10**9 for r in relative]


reference = mtimes(names[0])
differ = [r for r, a, b in zip(relative, reference, mtimes(names[1])) if a != b]
notes = {names[1]: f"{len(differ)} files dated otherwise than by quivet-cli" +
         (f" (first: {differ[0]})" if differ else "")}

# The bytes quivet-cli reads, from one more run under strace.
reset(names[0])
log = os.path.join(work, "strace.log")
subprocess.run(["strace", "-f", "-qq", "-e", "trace=read,pread64,readv,preadv,preadv2", "-o", log]
               + commands[names[0]], check=True, stdout=subprocess.DEVNULL)
read = 0
with open(log) as f:
    for line in f:
        match = re.search(r"= (\d+)$", line.strip())
        read += int(match.group(1)) if match else 0
apparent = sum(os.stat(p).st_size for p in media(copies[names[0]]))
print(f"{len(relative)} files in {sum(1 for _ in os.walk(copies[names[0]])) - 1} folders, "
      f"{apparent / 2**30:.1f} GiB apparent size, {runs} alternating rounds after a warm-up")
print_table(times, peaks, names[0], width=26, extra=notes)
print(f"quivet-cli read {read} bytes, {100 * read / apparent:.4f} % of the files' bytes")
PY
