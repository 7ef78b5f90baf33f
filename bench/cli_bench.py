#!/usr/bin/env python3
"""Times quivet-cli (trial and real runs, each as it chooses and reading one folder at a time with --jobs=1)
against `find DIR -printf '%T@\\n'` over the same synthetic tree.

The commands are alternated (find, trial, ..., real, find, ...) after one warm-up round, so a change
in the machine's load touches all of them alike; each reports its median time and the spread (lowest to
highest) of its ratio to the find run of the same round, and its own peak memory, read from that child alone.

Usage: bench/cli_bench.py [--files N] [--folders N] [--fanout N] [--runs N] [--cli PATH] [--baseline PATH]
--baseline adds the trial and real runs of another quivet-cli (an older build) to the same rounds.
Builds nothing: run `cmake --preset release && cmake --build --preset release` first (bench/run.sh does).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from bench_common import alternate, print_table

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--folders", type=int, default=10000)
    parser.add_argument("--fanout", type=int, default=10, help="sub-folders per folder (1: one chain, as deep as --folders)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cli", default=os.path.join(HERE, "..", "build", "release", "src", "cli", "quivet-cli"))
    parser.add_argument("--baseline", help="another quivet-cli timed in the same rounds")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quivet-bench-")
    try:
        tree = os.path.join(work, "tree")
        generator = [sys.executable, os.path.join(HERE, "make_tree.py"), tree, "--files", str(args.files),
                     "--folders", str(args.folders), "--fanout", str(args.fanout)]
        subprocess.run(generator, check=True)
        # Reading ahead is off on a local disk: the default must keep --jobs=1's speed.
        commands = {
            "find -printf '%T@'": ["find", tree, "-printf", "%T@\\n"],
            "quivet-cli --trial --jobs=1": [args.cli, "--trial", "--no-progress", "--jobs=1", tree],
            "quivet-cli --trial": [args.cli, "--trial", "--no-progress", tree],
            "quivet-cli (real) --jobs=1": [args.cli, "--no-progress", "--jobs=1", tree],
            "quivet-cli (real)": [args.cli, "--no-progress", tree],
        }
        if args.baseline:
            commands["baseline --trial"] = [args.baseline, "--trial", "--no-progress", tree]
            commands["baseline (real)"] = [args.baseline, "--no-progress", tree]
        # The warm-up round fills the caches and does the real run's writes once.
        times, peaks = alternate(commands, args.runs)
        print(f"tree: {args.files} files in {args.folders} folders, {args.fanout} sub-folders each; "
              f"{args.runs} alternating rounds after a warm-up")
        print_table(times, peaks, "find -printf '%T@'", width=28)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
