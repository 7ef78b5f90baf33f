"""The rounds of the network benchmark on one mounted tree: `find -printf '%T@'` against quivet-cli's trial and
real runs, each reading one folder at a time (--jobs=1) and reading ahead as it chooses, alternated round by round
after a warm-up round. Prints this tree's rows of the benchmark's table.
    net_rounds.py MOUNTED_TREE SOURCE_TREE QUIVET_CLI RUNS LABEL [--header]
Real runs find every folder aged before each run (set through SOURCE_TREE, the local folder the mount shows, outside
the timing), so each writes them all.
With BASELINE_CLI naming another quivet-cli (the build before a change), its trial and real runs (reading ahead as
it chooses) are alternated in the same rounds; SERIAL=0 leaves out the --jobs=1 runs.
"""
import os
import sys

from bench_common import alternate, print_table

WIDTH = 52


def commands(tree, cli, label):
    serial = os.environ.get("SERIAL", "1") != "0"
    baseline = os.environ.get("BASELINE_CLI")
    compared = {f"{label} find -printf '%T@'": ["find", tree, "-printf", "%T@\\n"]}
    for name, program in [("quivet-cli", cli)] + ([("baseline quivet-cli", baseline)] if baseline else []):
        for run, options in [("--trial", ["--trial"]), ("(real)", ["--no-journal"])]:
            if serial and program == cli:
                compared[f"{label} {name} {run} --jobs=1"] = [program, "--no-progress", "--jobs=1"] + options + [tree]
            compared[f"{label} {name} {run}"] = [program, "--no-progress"] + options + [tree]
    return compared


def age_folders(source):
    for top, _, _ in os.walk(source):
        os.utime(top, (631152000, 631152000), follow_symlinks=False)


def main(argv):
    if len(argv) not in (5, 6):
        raise SystemExit(__doc__)
    tree, source, cli, runs, label = argv[:5]
    compared = commands(tree, cli, label)
    times, peaks = alternate(compared, int(runs), before=lambda name: "(real)" in name and age_folders(source))
    print_table(times, peaks, next(iter(compared)), width=WIDTH, baseline_label="find", header="--header" in argv)
    sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1:])
