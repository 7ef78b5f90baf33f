#!/usr/bin/env bash
# The result tree view, offscreen, in a release build:
#  1. a results list of ROWS rows (default 1 000 000) switched to tree mode: median of 5 switches (target < 2 s);
#  2. a trial run over a tree of FILES nested folders (default 100 000 rows) filled live in tree mode and in list
#     mode, one process per run, alternating which mode goes first, 1 warm-up pair and RUNS pairs (default 5):
#     medians and spread (target: tree at most 1.3 x list), peak memory per 100 000 rows beside list mode's.
#   bench/tree_view_bench.sh [WORK_DIR] [ROWS] [FILES] [RUNS]
# Not a test: run it by hand on an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-gui}"
rows="${2:-1000000}"
files="${3:-100000}"
runs="${4:-5}"
build="${QUIVET_BENCH_BUILD:-$root/build/bench-tree-release}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIVET_BUILD_TESTS=OFF \
    -DQUIVET_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target tree_view_bench -j 2 >/dev/null
bench=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$build/bench/tree_view_bench")

echo "== $rows rows switched to tree mode"
"${bench[@]}" switch "$rows"

# Nested folders, ten to a folder, one file in each: every folder is a row.
tree="$work/tree-nested-$files"
if [ ! -d "$tree" ]; then
    python3 "$root/bench/make_tree.py" "$tree" --folders "$files" --files "$files" >/dev/null
fi

value() { sed -n "s/^$1 //p" <<<"$2"; }
results="$work/tree-view-runs.txt"
: >"$results"
"${bench[@]}" run list "$tree" >/dev/null
"${bench[@]}" run tree "$tree" >/dev/null
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then order=(list tree); else order=(tree list); fi
    for mode in "${order[@]}"; do
        out="$("${bench[@]}" run "$mode" "$tree")"
        echo "$mode $(value rows "$out") $(value run_s "$out") $(value peak_kb "$out")" >>"$results"
    done
done
idle_kb="$(value peak_kb "$("${bench[@]}" idle)")"

echo "== trial run over $tree, $runs runs per mode, alternating"
python3 - "$results" "$idle_kb" <<'PY'
import statistics, sys
runs = {"list": [], "tree": []}
for line in open(sys.argv[1]):
    mode, rows, seconds, kb = line.split()
    runs[mode].append((int(rows), float(seconds), int(kb)))
idle = int(sys.argv[2])
for mode in ("list", "tree"):
    times = [r[1] for r in runs[mode]]
    peaks = [r[2] for r in runs[mode]]
    rows = runs[mode][0][0]
    per = (statistics.median(peaks) - idle) / 1024 * 100000 / rows
    print(f"{mode}: rows {rows}, run median {statistics.median(times):.2f} s "
          f"(min {min(times):.2f}, max {max(times):.2f}), peak {statistics.median(peaks) / 1024:.1f} MB, "
          f"{per:.1f} MB per 100 000 rows over the idle window ({idle / 1024:.1f} MB)")
ratio = statistics.median(r[1] for r in runs["tree"]) / statistics.median(r[1] for r in runs["list"])
print(f"tree / list: {ratio:.2f} (target <= 1.3)")
PY
