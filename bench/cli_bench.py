#!/usr/bin/env python3
"""Times quivet-cli (trial and real runs) against `find DIR -printf '%T@\\n'` over the same synthetic tree.

The commands are alternated (find, trial, real, find, trial, real, ...) after one warm-up round, so a change
in the machine's load touches all of them alike; each reports its median time and the spread (lowest to
highest) of its ratio to the find run of the same round, and its own peak memory, read from that child alone.

Usage: bench/cli_bench.py [--files N] [--folders N] [--fanout N] [--runs N] [--cli PATH]
Builds nothing: run `cmake --preset release && cmake --build --preset release` first (bench/run.sh does).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_once(command):
    """Wall time of one run and the peak resident memory of that command alone, in MB; fails on failure.

    The memory comes from GNU time, a small process that starts the command: a child forked from this
    Python process would report Python's own size."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        with open(os.devnull, "wb") as null:
            code = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report.name] + command,
                                  stdout=null, stderr=null, check=False).returncode
        elapsed = time.perf_counter() - start
        if code != 0:
            raise SystemExit(f"benchmark failed: {' '.join(command)} exited with {code}")
        return elapsed, int(report.read().split()[-1]) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--folders", type=int, default=10000)
    parser.add_argument("--fanout", type=int, default=10, help="sub-folders per folder (1: one chain, as deep as --folders)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cli", default=os.path.join(HERE, "..", "build", "release", "src", "cli", "quivet-cli"))
    args = parser.parse_args()
    if args.runs < 5:
        raise SystemExit("--runs must be at least 5")

    work = tempfile.mkdtemp(prefix="quivet-bench-")
    try:
        tree = os.path.join(work, "tree")
        generator = [sys.executable, os.path.join(HERE, "make_tree.py"), tree, "--files", str(args.files),
                     "--folders", str(args.folders), "--fanout", str(args.fanout)]
        subprocess.run(generator, check=True)
        commands = {
            "find -printf '%T@'": ["find", tree, "-printf", "%T@\\n"],
            "quivet-cli --trial": [args.cli, "--trial", "--no-progress", tree],
            "quivet-cli (real)": [args.cli, "--no-progress", tree],
        }
        for command in commands.values():  # warm-up: caches filled, the real run's writes done once
            run_once(command)
        times = {name: [] for name in commands}
        peaks = {name: 0.0 for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                elapsed, peak = run_once(command)
                times[name].append(elapsed)
                peaks[name] = max(peaks[name], peak)
        find_times = times["find -printf '%T@'"]
        print(f"tree: {args.files} files in {args.folders} folders, {args.fanout} sub-folders each; "
              f"{args.runs} alternating rounds")
        print(f"{'command':22} {'median s':>9} {'ratio to find (median, min-max)':>34} {'peak MB':>8}")
        for name, values in times.items():
            ratios = [t / f for t, f in zip(values, find_times)]
            print(f"{name:22} {statistics.median(values):9.3f} "
                  f"{statistics.median(ratios):12.2f} ({min(ratios):.2f}-{max(ratios):.2f}){'':12} {peaks[name]:8.1f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
