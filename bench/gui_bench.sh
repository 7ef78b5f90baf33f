#!/usr/bin/env bash
# Times one synthetic tree through quivet-cli and through the desktop program's unattended mode (offscreen),
# and measures the desktop program's peak memory per 100 000 result rows over an idle window.
#   bench/gui_bench.sh [WORK_DIR] [FILES] [MODE]   (default build/bench-gui, 100000, folders; trees are kept)
# MODE folders: one file per leaf folder, every folder a row. MODE ignored: empty files, 1000 per folder, left
# out by size, every file a row (cheap on disk, for a million rows).
# QUIVET_BENCH_BUILD names the release build to use (default build/bench-gui-release, configured if missing).
# Not a test: run it by hand on an idle machine. Targets: the ratio at most 1.3, at most 64 MB per 100 000 rows.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-gui}"
files="${2:-100000}"
mode="${3:-folders}"
build="${QUIVET_BENCH_BUILD:-$root/build/bench-gui-release}"
runs=3

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIVET_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target quivet quivet-cli -j 2 >/dev/null
gui="$build/src/app/quivet"
cli="$build/src/cli/quivet-cli"

tree="$work/tree-$mode-$files"
if [ ! -d "$tree" ]; then
    python3 - "$tree" "$files" "$mode" <<'PY'
import os, sys
root, files, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
for i in range(files):
    if mode == "folders":
        folder = os.path.join(root, "top%04d" % (i // 100), "leaf%03d" % (i % 100))
    else:
        folder = os.path.join(root, "folder%05d" % (i // 1000))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "file%07d.txt" % i)
    with open(path, "w") as f:
        f.write("x" if mode == "folders" else "")
    stamp = 946684800 + i * 97  # distinct times from 2000-01-01 on
    os.utime(path, (stamp, stamp))
PY
fi
cli_options=(--trial --no-progress)
gui_target="$tree"
if [ "$mode" = "ignored" ]; then
    # The desktop program takes its size rule from an option settings file in the tree's folder.
    cli_options+=(--max-size=0)
    "$cli" --write-settings "$tree/options.fl" --max-size=0 --trial >/dev/null
    gui_target="$tree/options.fl"
fi
mkdir -p "$work/empty"

# Elapsed seconds and peak resident kilobytes of one command, as "SECONDS KB".
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || true
    tail -n 1 "$work/time.txt"
}

# The desktop program as on a server: no display, so an unattended run goes offscreen.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$gui")

best_time() { sort -n | head -n 1; }

"$cli" "${cli_options[@]}" --output="$work/warm.tsv" "$tree" >/dev/null 2>&1 || true

cli_times=() gui_times=() gui_peaks=()
for _ in $(seq "$runs"); do
    read -r t _ < <(measure "$cli" "${cli_options[@]}" --output="$work/cli.csv" "$tree")
    cli_times+=("$t")
    read -r t kb < <(measure "${headless[@]}" /t "/f:$work/gui.csv" "$gui_target")
    gui_times+=("$t")
    gui_peaks+=("$kb")
done
read -r _ idle_kb < <(measure "${headless[@]}" /t "/f:$work/idle.csv" "$work/empty")

rows=$(($(wc -l <"$work/gui.csv") - 1))
cli_rows=$(($(wc -l <"$work/cli.csv") - 1))
cli_best=$(printf '%s\n' "${cli_times[@]}" | best_time)
gui_best=$(printf '%s\n' "${gui_times[@]}" | best_time)
peak_kb=$(printf '%s\n' "${gui_peaks[@]}" | sort -n | tail -n 1)

python3 - "$files" "$rows" "$cli_rows" "$cli_best" "$gui_best" "$peak_kb" "$idle_kb" <<'PY'
import sys
files, rows, cli_rows = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
cli, gui, peak, idle = float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
ratio = gui / cli if cli > 0 else float("inf")
per_100k = (peak - idle) / 1024.0 * 100000.0 / max(rows, 1)
print(f"files: {files}, rows: desktop {rows}, command line {cli_rows}")
print(f"quivet-cli: {cli:.2f} s   desktop (offscreen, /t): {gui:.2f} s   ratio: {ratio:.2f} (target <= 1.3)")
print(f"desktop peak: {peak / 1024:.1f} MB, idle window {idle / 1024:.1f} MB: "
      f"{per_100k:.1f} MB per 100 000 rows (target <= 64)")
PY
