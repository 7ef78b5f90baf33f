#!/usr/bin/env bash
# Times quivet-cli (trial and real runs, each reading one folder at a time and reading ahead as it chooses; real
# runs find every folder aged, so each writes them all) against `find DIR -printf '%T@\n'` on a tree seen
# through a FUSE pass-through that adds a fixed wait to every metadata request (bench/latency_fs.cpp), as a
# network share does:
# 0, 1 and 5 ms per round trip by default.
#   bench/net_bench.sh [WORK_DIR] [FILES] [FOLDERS] [RUNS]   (default build/bench-net, 10000, 1000, 5)
# DELAYS lists the added waits in microseconds (default "0 1000 5000"); QUIVET_CLI names another quivet-cli.
# The three commands alternate round by round after a warm-up round (whose real run does the writes once).
# Prints one table; a failing command fails the benchmark. Everything mounted is unmounted on every way out.
# Needs root or a user allowed to mount FUSE file systems. Not a test: run it by hand on an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-net}"
files="${2:-10000}"
folders="${3:-1000}"
runs="${4:-5}"
delays="${DELAYS:-0 1000 5000}"
cli="${QUIVET_CLI:-$root/build/release/src/cli/quivet-cli}"

"$root/scripts/install-deps.sh" fuse3 libfuse3-dev
if [ ! -x "$cli" ]; then
    cmake --preset release -S "$root" >/dev/null
    cmake --build --preset release --target quivet-cli -j 2 >/dev/null
fi
mkdir -p "$work/mnt"
latency_fs="$work/latency_fs"
# shellcheck disable=SC2046 # pkg-config's flags are meant to split
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror "$root/bench/latency_fs.cpp" \
    $(pkg-config --cflags --libs fuse3) -o "$latency_fs"

# The tree lies one level below the mounted folder, so that the run's top folder is no mount point.
source_dir="$work/source-$files-$folders"
if [ ! -d "$source_dir/tree" ]; then
    python3 "$root/bench/make_tree.py" "$source_dir/tree" --files "$files" --folders "$folders"
fi

PYTHONPATH="$root/bench" python3 - "$work" "$source_dir" "$latency_fs" "$cli" "$files" "$folders" "$runs" $delays <<'PY'
import os
import subprocess
import sys
import time

from bench_common import alternate, print_table

work, source, latency_fs, cli, files, folders, runs = sys.argv[1:8]
delays = [int(d) for d in sys.argv[8:]]
mount = os.path.join(work, "mnt")


def mounted():
    return subprocess.run(["mountpoint", "-q", mount], check=False).returncode == 0


def unmount(server):
    if mounted():
        subprocess.run(["fusermount3", "-u", mount], check=False)
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


print(f"tree: {files} files in {folders} folders through a FUSE pass-through; {runs} alternating rounds "
      "after a warm-up per added latency")
for number, delay in enumerate(delays):
    if mounted():
        raise SystemExit(f"benchmark failed: {mount} is already mounted")
    with open(os.path.join(work, "latency_fs.log"), "w") as log:
        server = subprocess.Popen([latency_fs, source, mount, str(delay)], stdout=log, stderr=log)
    try:
        for _ in range(100):
            if mounted() or server.poll() is not None:
                break
            time.sleep(0.1)
        if not mounted():
            raise SystemExit("benchmark failed: the FUSE pass-through did not mount (see latency_fs.log)")
        tree = os.path.join(mount, "tree")
        label = f"{delay / 1000:g} ms:"
        commands = {
            f"{label} find -printf '%T@'": ["find", tree, "-printf", "%T@\\n"],
            f"{label} quivet-cli --trial --jobs=1": [cli, "--trial", "--no-progress", "--jobs=1", tree],
            f"{label} quivet-cli --trial": [cli, "--trial", "--no-progress", tree],
            f"{label} quivet-cli (real) --jobs=1": [cli, "--no-progress", "--no-journal", "--jobs=1", tree],
            f"{label} quivet-cli (real)": [cli, "--no-progress", "--no-journal", tree],
        }

        def age_folders(name):
            # Real runs find every folder to change: aged through the source tree, outside the timing.
            if "(real)" in name:
                for top, _, _ in os.walk(os.path.join(source, "tree")):
                    os.utime(top, (631152000, 631152000), follow_symlinks=False)

        times, peaks = alternate(commands, int(runs), before=age_folders)
        print_table(times, peaks, f"{label} find -printf '%T@'", width=36, baseline_label="find",
                    header=number == 0)
    finally:
        unmount(server)
PY
