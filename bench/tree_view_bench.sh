#!/usr/bin/env bash
# The result tree view in the real window, offscreen, release build; one measurement per process, commands
# alternated round by round after a warm-up round, medians with their spread, peak memory per process (GNU time):
#  1. a results list of ROWS synthetic rows (default 1 000 000; several sizes may be given, "100000 1000000")
#     switched once to tree mode (target < 2 s), and the peak memory beside that of the same rows left as a
#     list and of the idle window: bytes per row over the idle window in list mode (target <= 120 at 1 000 000
#     rows) and in tree mode, and the tree mode's whole peak (target <= 250 MB at 1 000 000 rows); and the
#     same list sorted by path and by date, its peak beside the list's;
#  2. a trial run over a tree of FILES nested folders (default 100 000 rows) filled live in tree mode and in
#     list mode: tree at most 1.3 x list (the ratio of each round), peak memory per 100 000 rows over an idle
#     window in both modes.
#   bench/tree_view_bench.sh [WORK_DIR] [ROWS] [FILES] [RUNS]
# QUIVET_BENCH_BUILD names the build (default build/release, configured with the benchmarks if missing).
# QUIVET_BENCH_BEFORE may name an older tree_view_bench program: it is measured in the same rounds, side by side.
# Not a test: run it by hand on an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-gui}"
rows="${2:-1000000}"
files="${3:-100000}"
runs="${4:-5}"
build="${QUIVET_BENCH_BUILD:-$root/build/release}"

if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q "QUIVET_BUILD_BENCH:BOOL=ON" "$build/CMakeCache.txt" ||
    ! grep -q "QUIVET_BUILD_GUI:BOOL=ON" "$build/CMakeCache.txt"; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIVET_BUILD_TESTS=OFF \
        -DQUIVET_BUILD_BENCH=ON -DQUIVET_BUILD_GUI=ON >/dev/null
fi
cmake --build "$build" --target tree_view_bench -j 2 >/dev/null

# Nested folders, ten to a folder, one file in each: every folder is a row.
tree="$work/tree-nested-$files"
if [ ! -d "$tree" ]; then
    python3 "$root/bench/make_tree.py" "$tree" --folders "$files" --files "$files" >/dev/null
fi

PYTHONPATH="$root/bench" python3 - "$rows" "$tree" "$runs" "$build/bench/tree_view_bench" \
    "${QUIVET_BENCH_BEFORE:-}" <<'PY'
import os
import statistics
import sys

from bench_common import alternate

rows, tree, runs, program, before = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
env["QT_QPA_PLATFORM"] = "offscreen"
programs = {"": program}
if before:
    programs = {"before: ": before, "after: ": program}


def spread(values, unit=""):
    return f"{statistics.median(values):.3f}{unit} ({min(values):.3f}-{max(values):.3f})"


def measure(arguments):
    commands = {label + name: [path] + args for label, path in programs.items() for name, args in arguments.items()}
    values = {}
    times, peaks = alternate(commands, runs, env=env, values=values)
    return commands, peaks, values


MB = 1 << 20  # GNU time reports KiB; peaks are in MiB
for size in rows.split():
    print(f"== {size} rows switched to tree mode, {runs} rounds after a warm-up")
    commands, peaks, values = measure({"switch": ["switch", "tree", size], "list": ["switch", "list", size],
                                       "sort": ["switch", "sort", size], "idle": ["idle"]})
    for label in programs:
        switch = [float(v["switch_s"]) for v in values[label + "switch"]]
        cpu = [float(v["switch_cpu_s"]) for v in values[label + "switch"] if "switch_cpu_s" in v]
        count = int(values[label + "switch"][0]["rows"])
        tree_mb, list_mb = statistics.median(peaks[label + "switch"]), statistics.median(peaks[label + "list"])
        idle = statistics.median(peaks[label + "idle"])
        print(f"{label}switch {spread(switch, ' s')} (target < 2 s)"
              + (f", processor {spread(cpu, ' s')}" if cpu else "")
              + f"; peak {spread(peaks[label + 'switch'], ' MB')} in tree mode, "
              f"{spread(peaks[label + 'list'], ' MB')} as a list, {idle:.1f} MB idle")
        print(f"{label}bytes per row over the idle window: list {(list_mb - idle) * MB / count:.0f}, "
              f"tree mode {(tree_mb - idle) * MB / count:.0f} (the tree's own {(tree_mb - list_mb) * MB / count:.0f})")
        sort = [float(v["sort_s"]) for v in values[label + "sort"]]
        sort_mb = statistics.median(peaks[label + "sort"])
        print(f"{label}sort by path and by date {spread(sort, ' s')}, peak {spread(peaks[label + 'sort'], ' MB')}: "
              f"{(sort_mb - list_mb) * MB / count:.0f} bytes per row beyond the list's")

print(f"== trial run over {tree}, {runs} rounds after a warm-up")
commands, peaks, values = measure({"list": ["run", "list", tree], "tree": ["run", "tree", tree], "idle": ["idle"]})
for label in programs:
    idle = statistics.median(peaks[label + "idle"])
    run = {mode: [float(v["run_s"]) for v in values[label + mode]] for mode in ("list", "tree")}
    for mode in ("list", "tree"):
        count = int(values[label + mode][0]["rows"])
        mb = statistics.median(peaks[label + mode])
        print(f"{label}{mode}: {count} rows, run {spread(run[mode], ' s')}, peak {mb:.1f} MB, "
              f"{(mb - idle) * 100000 / count:.1f} MB per 100 000 rows over the idle window ({idle:.1f} MB)")
    ratios = [t / l for t, l in zip(run["tree"], run["list"])]
    print(f"{label}tree / list of each round: {spread(ratios)} (target <= 1.3)")
PY
