#!/usr/bin/env python3
"""Times quivet-cli (trial and real runs) against `find DIR -printf '%T@\\n'` over the same synthetic tree.

Usage: bench/cli_bench.py [--files N] [--folders N] [--repeat N] [--cli PATH]
Builds nothing: run `cmake --preset release && cmake --build --preset release` first (bench/run.sh does).
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command, repeat):
    """Best wall time over `repeat` runs and the peak resident memory of the child, in MB."""
    best = None
    for _ in range(repeat):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    return best, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--folders", type=int, default=10000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--cli", default=os.path.join(HERE, "..", "build", "release", "src", "cli", "quivet-cli"))
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quivet-bench-")
    try:
        tree = os.path.join(work, "tree")
        subprocess.run([sys.executable, os.path.join(HERE, "make_tree.py"), tree, "--files", str(args.files),
                        "--folders", str(args.folders)], check=True)
        # Warm the cache once so every contender reads from memory.
        subprocess.run(["find", tree, "-printf", "%T@\\n"], stdout=subprocess.DEVNULL, check=True)
        find_time, _ = timed(["find", tree, "-printf", "%T@\\n"], args.repeat)
        trial_time, trial_peak = timed([args.cli, "--trial", "--no-progress", tree], args.repeat)
        real_time, real_peak = timed([args.cli, "--no-progress", tree], args.repeat)
        print(f"tree: {args.files} files in {args.folders} folders")
        print(f"find -printf '%T@':  {find_time:.3f} s")
        print(f"quivet-cli --trial:  {trial_time:.3f} s  ratio {trial_time / find_time:.2f}  "
              f"{args.files / trial_time:,.0f} files/s")
        print(f"quivet-cli (real):   {real_time:.3f} s  ratio {real_time / find_time:.2f}  "
              f"{args.files / real_time:,.0f} files/s")
        print(f"peak memory of quivet-cli: {max(trial_peak, real_peak):.1f} MB")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
