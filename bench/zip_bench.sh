#!/usr/bin/env bash
# Times dating ZIP archives written by streaming tools (data descriptors, sizes 0 in the local headers) and counts
# the bytes quivet-cli reads of them: against `find DIR -printf '%T@\n'` over the same folder, which reads none.
#   bench/zip_bench.sh [WORK_DIR] [ARCHIVES] [MB] [RUNS]   (default build/bench-zip, 100, 5, 5; archives are kept)
# QUIVET_CLI names another quivet-cli. The commands alternate round by round after a warm-up round; one more
# run under strace counts the bytes read from the archives. Prints one table; a failing command fails it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-zip}"
archives="${2:-100}"
megabytes="${3:-5}"
runs="${4:-5}"
cli="${QUIVET_CLI:-$root/build/release/src/cli/quivet-cli}"

"$root/scripts/install-deps.sh" strace
if [ ! -x "$cli" ]; then
    cmake --preset release -S "$root" -DQUIVET_BUILD_GUI=OFF >/dev/null
    cmake --build --preset release --target quivet-cli -j 2 >/dev/null
fi

PYTHONPATH="$root/bench" python3 - "$work/zips-$archives-$megabytes" "$archives" "$megabytes" "$runs" "$cli" <<'PY'
import os
import re
import subprocess
import sys
import tempfile
import zipfile

from bench_common import alternate, print_table

folder, archives, megabytes, runs, cli = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]


class Unseekable:
    """A file that cannot seek back, so that zipfile writes each entry as a streaming tool does."""

    def __init__(self, f):
        self.f = f

    def write(self, data):
        return self.f.write(data)

    def flush(self):
        self.f.flush()


if not os.path.isdir(folder):
    os.makedirs(folder + ".part", exist_ok=True)
    for i in range(archives):
        with open(os.path.join(folder + ".part", f"stream{i:04d}.zip"), "wb") as raw:
            with zipfile.ZipFile(Unseekable(raw), "w", zipfile.ZIP_STORED) as z:
                for j in range(5):
                    info = zipfile.ZipInfo(f"part{j}.bin", (2020, 1 + j, 1 + i % 28, 12, 0, 0))
                    z.writestr(info, os.urandom(megabytes * 1024 * 1024 // 5))
    os.rename(folder + ".part", folder)

total = sum(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder))
commands = {
    "find -printf '%T@'": ["find", folder, "-printf", "%T@\\n"],
    "quivet-cli --trial --archives": [cli, "--trial", "--archives", "--no-progress", folder],
}
times, peaks = alternate(commands, runs)

# Bytes read from the archives, from every read call whose descriptor strace names as one of them.
with tempfile.NamedTemporaryFile("r") as trace:
    subprocess.run(["strace", "-f", "-y", "-e", "trace=read,pread64,readv,preadv", "-o", trace.name] +
                   commands["quivet-cli --trial --archives"], stdout=subprocess.DEVNULL, check=True)
    read = sum(int(m.group(1)) for m in re.finditer(r"\.zip>.*\) = (\d+)$", trace.read(), re.M))
print(f"{archives} streamed archives of {megabytes} MB ({total / 2**20:.0f} MB); {runs} alternating rounds "
      "after a warm-up")
print_table(times, peaks, "find -printf '%T@'", width=30, extra={
    "quivet-cli --trial --archives": f"read {read} bytes of the archives, {100 * read / total:.3f} %"})
PY
