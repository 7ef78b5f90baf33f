#!/usr/bin/env python3
"""Generates a synthetic folder tree for benchmarks: nested folders with files of random past dates."""
import argparse
import os
import random


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root")
    parser.add_argument("--folders", type=int, default=10000, help="number of folders below the root")
    parser.add_argument("--files", type=int, default=100000, help="number of files, spread over the folders")
    parser.add_argument("--fanout", type=int, default=10, help="sub-folders per folder")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--hidden-cache", action="store_true",
                        help="give every folder a hidden .cache folder holding 5 empty sub-folders")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    os.makedirs(args.root, exist_ok=True)
    folders = [args.root]
    # Breadth first: each folder gets up to `fanout` children until there are enough folders.
    queue = [args.root]
    while len(folders) <= args.folders and queue:
        parent = queue.pop(0)
        for i in range(args.fanout):
            if len(folders) > args.folders:
                break
            path = os.path.join(parent, f"d{i:02d}")
            os.mkdir(path)
            folders.append(path)
            queue.append(path)
    if args.hidden_cache:
        for folder in folders:
            for i in range(5):
                os.makedirs(os.path.join(folder, ".cache", f"c{i}"))
    start, end = 946684800, 1700000000  # 2000-01-01 to 2023-11-14
    for n in range(args.files):
        folder = folders[1 + n % (len(folders) - 1)] if len(folders) > 1 else folders[0]
        path = os.path.join(folder, f"f{n:07d}.txt")
        with open(path, "wb"):
            pass
        t = rng.randint(start, end)
        os.utime(path, (t, t))
    print(f"{len(folders) - 1} folders, {args.files} files in {args.root}")


if __name__ == "__main__":
    main()
