#!/usr/bin/env python3
"""What the undo journal costs a real run: quivet-cli with and without its journal over the same tree.

Before every timed run each folder is given a time far in the past (not timed), so every folder of the tree
changes in every run and every one of them gets a journal line. The two commands alternate (journal, none,
journal, none, ...) after one warm-up round; reported are the medians, the median and spread (lowest to highest)
of the paired ratio journal/none of each round, and each command's peak memory, read from that child alone.

Usage: bench/journal_bench.py [--files N] [--folders N] [--runs N] [--cli PATH]
Builds nothing: bench/journal_bench.sh builds the release quivet-cli first.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from cli_bench import run_once

HERE = os.path.dirname(os.path.abspath(__file__))
PAST = 631152000  # 1990-01-01: older than every file of the tree


def folders_of(tree):
    found = []
    for top, subfolders, _ in os.walk(tree):
        found.append(top)
    return found


def age(folders):
    for folder in folders:
        os.utime(folder, (PAST, PAST), follow_symlinks=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--folders", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cli", default=os.path.join(HERE, "..", "build", "release", "src", "cli", "quivet-cli"))
    args = parser.parse_args()
    if args.runs < 5:
        raise SystemExit("--runs must be at least 5")

    work = tempfile.mkdtemp(prefix="quivet-journal-bench-")
    try:
        tree = os.path.join(work, "tree")
        subprocess.run([sys.executable, os.path.join(HERE, "make_tree.py"), tree, "--files", str(args.files),
                        "--folders", str(args.folders)], check=True)
        folders = folders_of(tree)
        journal = os.path.join(work, "run.journal")
        commands = {
            "with journal": [args.cli, "--no-progress", "--journal", journal, "--output", os.devnull, tree],
            "without journal": [args.cli, "--no-progress", "--no-journal", "--output", os.devnull, tree],
        }
        times = {name: [] for name in commands}
        peaks = {name: 0.0 for name in commands}
        lines = 0
        for round_number in range(args.runs + 1):  # round 0 is the warm-up
            for name, command in commands.items():
                age(folders)
                if os.path.exists(journal):
                    os.remove(journal)
                elapsed, peak = run_once(command)
                if name == "with journal":
                    with open(journal, "rb") as written:
                        lines = sum(1 for line in written if line.startswith(b"T "))
                if round_number > 0:
                    times[name].append(elapsed)
                    peaks[name] = max(peaks[name], peak)
        print(f"tree: {args.files} files in {len(folders)} folders (the root included), every folder changing; "
              f"journal lines per run: {lines}; {args.runs} alternating rounds after a warm-up")
        ratios = [a / b for a, b in zip(times["with journal"], times["without journal"])]
        print(f"{'command':16} {'median s':>9} {'min s':>7} {'max s':>7} {'peak MB':>8}")
        for name, values in times.items():
            print(f"{name:16} {statistics.median(values):9.3f} {min(values):7.3f} {max(values):7.3f} "
                  f"{peaks[name]:8.1f}")
        print(f"journal/none per round: median {statistics.median(ratios):.3f} "
              f"({min(ratios):.3f}-{max(ratios):.3f}); cost {100 * (statistics.median(ratios) - 1):+.1f} %")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
