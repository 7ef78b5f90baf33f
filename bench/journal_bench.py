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

from bench_common import alternate, print_table

HERE = os.path.dirname(os.path.abspath(__file__))
PAST = 631152000  # 1990-01-01: older than every file of the tree


def folders_of(tree):
    return [top for top, _, _ in os.walk(tree)]


def age(folders):
    for folder in folders:
        os.utime(folder, (PAST, PAST), follow_symlinks=False)


def journal_lines(journal):
    with open(journal, "rb") as written:
        return sum(1 for line in written if line.startswith(b"T "))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--folders", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cli", default=os.path.join(HERE, "..", "build", "release", "src", "cli", "quivet-cli"))
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quivet-journal-bench-")
    try:
        tree = os.path.join(work, "tree")
        subprocess.run([sys.executable, os.path.join(HERE, "make_tree.py"), tree, "--files", str(args.files),
                        "--folders", str(args.folders)], check=True, stdout=subprocess.DEVNULL)
        folders = folders_of(tree)
        journal = os.path.join(work, "run.journal")
        commands = {
            "with journal": [args.cli, "--no-progress", "--journal", journal, "--output", os.devnull, tree],
            "without journal": [args.cli, "--no-progress", "--no-journal", "--output", os.devnull, tree],
        }
        lines = []

        def before(name):
            # Counts the lines of the journal just written, then makes every folder change again.
            if os.path.exists(journal):
                lines.append(journal_lines(journal))
                os.remove(journal)
            age(folders)

        times, peaks = alternate(commands, args.runs, before=before)
        before("end")
        print(f"tree: {args.files} files in {len(folders)} folders (the root included), every folder changing; "
              f"journal lines per run: {min(lines)}-{max(lines)}; {args.runs} alternating rounds after a warm-up")
        print_table(times, peaks, "without journal", width=16)
        ratios = [a / b for a, b in zip(times["with journal"], times["without journal"])]
        print(f"journal cost per round: median {100 * (statistics.median(ratios) - 1):+.1f} %")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
