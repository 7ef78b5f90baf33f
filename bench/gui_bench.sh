#!/usr/bin/env bash
# Times one synthetic tree through quivet-cli and through the desktop program's unattended mode (offscreen),
# and measures the desktop program's peak memory per 100 000 result rows over an idle window.
#   bench/gui_bench.sh [WORK_DIR] [FILES] [MODE]   (default build/bench-gui, 100000, folders; trees are kept)
# MODE folders: one file per leaf folder, every folder a row. MODE ignored: empty files, 1000 per folder, left
# out by size, every file a row (cheap on disk, for a million rows).
# QUIVET_BENCH_BUILD names the release build to use (default build/bench-gui-release, configured if missing);
# RUNS the number of alternating rounds after the warm-up (default 5). A failing command fails the benchmark.
# Not a test: run it by hand on an idle machine. Targets: the ratio at most 1.3, at most 64 MB per 100 000 rows,
# at most 120 bytes per row at a million rows (MODE ignored).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-gui}"
files="${2:-100000}"
mode="${3:-folders}"
build="${QUIVET_BENCH_BUILD:-$root/build/bench-gui-release}"
runs="${RUNS:-5}"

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

# The desktop program as on a server: no display, so an unattended run goes offscreen. The idle window (an
# empty folder) is measured in the same rounds, so that the memory the rows take is told from the window's own.
PYTHONPATH="$root/bench" python3 - "$work" "$files" "$runs" "$cli" "$gui" "$tree" "$gui_target" "${cli_options[@]}" <<'PY'
import os
import statistics
import sys

from bench_common import alternate, print_table

work, files, runs, cli, gui, tree, gui_target = sys.argv[1:8]
cli_options = sys.argv[8:]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
commands = {
    "quivet-cli --trial": [cli] + cli_options + ["--output=" + os.path.join(work, "cli.csv"), tree],
    "quivet /t (offscreen)": [gui, "/t", "/f:" + os.path.join(work, "gui.csv"), gui_target],
    "quivet /t, empty folder": [gui, "/t", "/f:" + os.path.join(work, "idle.csv"), os.path.join(work, "empty")],
}
times, peaks = alternate(commands, int(runs), env=env)


def rows(name):
    with open(os.path.join(work, name), encoding="utf-8-sig") as f:
        return sum(1 for _ in f) - 1


gui_rows, cli_rows = rows("gui.csv"), rows("cli.csv")
if gui_rows != cli_rows:
    raise SystemExit(f"benchmark failed: the desktop program gave {gui_rows} rows, quivet-cli {cli_rows}")
rows_mb = statistics.median(peaks["quivet /t (offscreen)"]) - statistics.median(peaks["quivet /t, empty folder"])
print(f"{files} files, {gui_rows} rows; {runs} alternating rounds after a warm-up")
print_table(times, peaks, "quivet-cli --trial", width=24, extra={
    "quivet /t (offscreen)": f"ratio target <= 1.3; rows take {rows_mb * 100000 / max(gui_rows, 1):.1f} MB "
                             f"per 100 000, {rows_mb * (1 << 20) / max(gui_rows, 1):.0f} bytes per row "
                             "(median peaks in MiB; targets <= 64 MB, <= 120 bytes at a million rows)"})
PY
