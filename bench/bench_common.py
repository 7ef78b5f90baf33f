"""What every benchmark measures the same way: commands alternated round by round after a warm-up, each run's
wall time, and the peak memory of that command's own process (GNU time), never of this script or a sibling.

A command that fails fails the benchmark. Results are one table: median time, the median and the spread
(lowest to highest) of each round's ratio to a baseline command of the same round, and the highest peak memory.
"""
import os
import statistics
import subprocess
import tempfile
import time

MIN_RUNS = 5


def run_once(command, env=None, values=None):
    """Wall time of one run and the peak resident memory of that command alone, in MB; exits on failure.
    `values`, when given, receives the "key value" lines the command printed (for times it measures itself).

    The memory comes from GNU time, a small process that starts the command: a child forked from this
    Python process would report Python's own size."""
    with tempfile.NamedTemporaryFile("r") as report, tempfile.TemporaryFile() as errors, \
            tempfile.TemporaryFile() as output:
        start = time.perf_counter()
        code = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report.name] + command,
                              stdout=output, stderr=errors, env=env, check=False).returncode
        elapsed = time.perf_counter() - start
        if values is not None:
            output.seek(0)
            for line in output.read().decode(errors="replace").splitlines():
                key, _, value = line.partition(" ")
                values[key] = value
        if code != 0:
            errors.seek(0)
            detail = errors.read().decode(errors="replace").strip()[-2000:]
            raise SystemExit(f"benchmark failed: {' '.join(command)} exited with {code}\n{detail}")
        return elapsed, int(report.read().split()[-1]) / 1024


def alternate(commands, runs, before=None, env=None, values=None):
    """Runs every command of `commands` (name -> argument list) once to warm up, then `runs` rounds of all of
    them in turn, in reverse order every other round. `before(name)`, when given, runs untimed before each run
    (to reset what a run changed). `values`, when given, receives {name: [the "key value" lines each round's
    run printed, as a dict]}.
    Returns {name: [seconds per round]} and {name: [peak MB per round]}."""
    if runs < MIN_RUNS:
        raise SystemExit(f"at least {MIN_RUNS} runs are needed, not {runs}")
    times = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    if values is not None:
        values.update({name: [] for name in commands})
    names = list(commands)
    for round_number in range(runs + 1):
        # Every other round runs in reverse (A B, B A, ...): no command always runs first, right after the reset
        # or the other command.
        for name in names if round_number % 2 == 0 else reversed(names):
            command = commands[name]
            if before:
                before(name)
            printed = {}
            elapsed, peak = run_once(command, env, printed)
            if round_number > 0:
                times[name].append(elapsed)
                peaks[name].append(peak)
                if values is not None:
                    values[name].append(printed)
    return times, peaks


def print_table(times, peaks, baseline, width=40, extra=None, baseline_label=None, header=True):
    """One row per command, its ratio taken to `baseline` of the same round; `extra` (name -> text) adds a
    last column. Tables printed one after another with header=False read as one."""
    label = baseline_label or baseline
    ratio_width = max(34, len(label) + 30)
    if header:
        print(f"{'command':{width}} {'median s':>9} {'ratio to ' + label + ' (median, min-max)':>{ratio_width}} "
              f"{'peak MB':>8}" + ("  notes" if extra else ""))
    for name, values in times.items():
        ratios = [t / b for t, b in zip(values, times[baseline])]
        ratio = f"{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})"
        line = f"{name:{width}} {statistics.median(values):9.3f} {ratio:>{ratio_width}} {max(peaks[name]):8.1f}"
        if extra:
            line += "  " + extra.get(name, "")
        print(line)
