#!/usr/bin/env bash
# Times quivet-cli (trial and real runs, each reading one folder at a time and reading ahead as it chooses; real
# runs find every folder aged, so each writes them all) against `find DIR -printf '%T@\n'` on a tree seen through
# file systems that pay a round trip for every metadata request, as a network share does:
#   fuse   a FUSE pass-through that waits a fixed time in every request (bench/latency_fs.cpp), the kernel
#          caching nothing;
#   fusecache  the same pass-through, the kernel keeping attributes and names for FUSE's default second, as a
#          share mounted with its defaults does;
#   sshfs  sshfs over the loopback to a throwaway sshd, through a TCP proxy that holds each direction's data for
#          half the added round trip (bench/delay_proxy.py); sshfs and the kernel cache nothing, so every run pays
#          the same round trips.
# 0, 1 and 5 ms added per round trip by default.
#   bench/net_bench.sh [WORK_DIR] [FILES] [FOLDERS] [RUNS]   (default build/bench-net, 10000, 1000, 5)
# DELAYS lists the added round trips in microseconds (default "0 1000 5000"); BEDS the file systems (default
# "fuse fusecache sshfs"); QUIVET_CLI names another quivet-cli; SSHFS_OPTIONS adds sshfs options ("max_conns=4").
# The commands alternate round by round after a warm-up round (whose real run does the writes once) and the
# results are one table.
# COUNT=1 times nothing: it counts the requests the FUSE bed serves for one run of each command (every folder aged
# before each), on the tree and on a copy whose every folder holds a hidden .cache folder of 5 sub-folders (which
# the runs skip), at the first of DELAYS. A failing command fails the benchmark. Everything mounted is unmounted and every server
# started is stopped on every way out.
# Needs root (to install sshd and sshfs, and for sshd) or a user allowed to mount FUSE file systems for the fuse
# bed alone. Not a test: run it by hand on an idle machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-net}"
files="${2:-10000}"
folders="${3:-1000}"
runs="${4:-5}"
delays="${DELAYS:-0 1000 5000}"
beds="${BEDS:-fuse fusecache sshfs}"
cli="${QUIVET_CLI:-$root/build/release/src/cli/quivet-cli}"
mount="$work/mnt"
state=""
bed_pids=()  # what serves one mount: the FUSE pass-through or the delaying proxy
sshd_pids=() # the throwaway sshd, for every mount of the sshfs bed
rounds=""    # the rounds being timed: a process group of their own, ended with everything it started

stop() {
    for pid in "$@"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

unmount() {
    # A run just ended may still hold the mount for a moment; after a few tries it is detached all the same.
    if mountpoint -q "$mount" && ! wait_until fusermount3 -u "$mount" 2>/dev/null; then
        fusermount3 -uz "$mount"
    fi
    stop "${bed_pids[@]}"
    bed_pids=()
}

cleanup() {
    if [ -n "$rounds" ]; then
        kill -- "-$rounds" 2>/dev/null || true
        wait "$rounds" 2>/dev/null || true
    fi
    unmount
    stop "${sshd_pids[@]}"
    if [ -n "$state" ]; then
        rm -rf "$state"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "benchmark failed: $*" >&2
    exit 1
}

milliseconds() {
    awk "BEGIN { print $1 / 1000 }"
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_until() {
    for _ in $(seq 100); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

listening() {
    python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()' "$1" \
        2>/dev/null
}

# The FUSE pass-through in the foreground of a background job, mounted once it answers.
mount_fuse() {
    LATENCY_FS_COUNTS="${counts_file:-}" LATENCY_FS_KERNEL_CACHE="${kernel_cache:-0}" "$latency_fs" "$source_dir" \
        "$mount" "$1" >"$work/latency_fs.log" 2>&1 &
    bed_pids+=($!)
    wait_until mountpoint -q "$mount" || fail "the FUSE pass-through did not mount (see $work/latency_fs.log)"
}

mount_fusecache() {
    kernel_cache=1 mount_fuse "$1"
}

# A throwaway sshd on the loopback, with its own host key, client key and configuration in $state; the
# machine's own ssh configuration and keys are not used. sshd needs its privilege separation folder.
start_sshd() {
    mkdir -p /run/sshd
    ssh-keygen -q -t ed25519 -N '' -f "$state/host_key"
    ssh-keygen -q -t ed25519 -N '' -f "$state/client_key"
    cp "$state/client_key.pub" "$state/authorized_keys"
    sshd_port="$(free_port)"
    cat >"$state/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $sshd_port
HostKey $state/host_key
PidFile none
AuthorizedKeysFile $state/authorized_keys
AuthenticationMethods publickey
PermitRootLogin prohibit-password
AllowUsers $(id -un)
StrictModes no
UsePAM no
Subsystem sftp internal-sftp
EOF
    : >"$state/ssh_config"
    /usr/sbin/sshd -D -e -f "$state/sshd_config" 2>"$work/sshd.log" &
    sshd_pids+=($!)
    wait_until listening "$sshd_port" || fail "sshd did not start (see $work/sshd.log)"
}

# sshfs through a proxy that adds the round trip; nothing cached, so that every run pays every round trip.
mount_sshfs() {
    local proxy_port
    proxy_port="$(free_port)"
    python3 "$root/bench/delay_proxy.py" "$proxy_port" "$sshd_port" "$1" 2>"$work/delay_proxy.log" &
    bed_pids+=($!)
    wait_until listening "$proxy_port" || fail "the delaying proxy did not start (see $work/delay_proxy.log)"
    sshfs "$(id -un)@127.0.0.1:$source_dir" "$mount" -p "$proxy_port" -F "$state/ssh_config" \
        -o "IdentityFile=$state/client_key,IdentitiesOnly=yes,BatchMode=yes,StrictHostKeyChecking=no" \
        -o "UserKnownHostsFile=/dev/null,GlobalKnownHostsFile=/dev/null,LogLevel=ERROR,Compression=no" \
        -o "dir_cache=no,entry_timeout=0,attr_timeout=0,negative_timeout=0" ${SSHFS_OPTIONS:+-o "$SSHFS_OPTIONS"} \
        2>"$work/sshfs.log" ||
        fail "sshfs did not mount (see $work/sshfs.log)"
}

"$root/scripts/install-deps.sh" fuse3 libfuse3-dev
if [ ! -x "$cli" ]; then
    cmake --preset release -S "$root" >/dev/null
    cmake --build --preset release --target quivet-cli -j 2 >/dev/null
fi
mkdir -p "$mount"
# sshfs names the source folder to the server, which knows no working folder of ours.
work="$(cd "$work" && pwd)"
mount="$work/mnt"
if mountpoint -q "$mount"; then
    fail "$mount is already mounted"
fi
latency_fs="$work/latency_fs"
# shellcheck disable=SC2046 # pkg-config's flags are meant to split
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror "$root/bench/latency_fs.cpp" \
    $(pkg-config --cflags --libs fuse3) -o "$latency_fs"

# The tree lies one level below the mounted folder, so that the run's top folder is no mount point.
# make_source NAME_SUFFIX [MAKE_TREE OPTIONS...]
make_source() {
    source_dir="$work/source-$files-$folders$1"
    shift
    if [ ! -d "$source_dir/tree" ]; then
        python3 "$root/bench/make_tree.py" "$source_dir/tree" --files "$files" --folders "$folders" "$@" >/dev/null
    fi
}

# One run of a command on a fresh mount of the FUSE bed, every folder of the tree aged first (so that the runs
# find every folder to date); prints the requests it served.
count_one() {
    local label="$1"
    shift
    PYTHONPATH="$root/bench" python3 -c 'import sys, net_rounds; net_rounds.age_folders(sys.argv[1])' \
        "$source_dir/tree"
    counts_file="$work/counts"
    rm -f "$counts_file"
    mount_fuse "$delay"
    # In the background, so that a signal to this script ends the run at once.
    setsid "$@" >"$work/count_run.log" 2>&1 &
    rounds=$!
    wait "$rounds" || fail "$* failed (see $work/count_run.log)"
    rounds=""
    # The bed writes its counts as it ends after the unmount: it is let end on its own, not stopped.
    wait_until fusermount3 -u "$mount" 2>/dev/null || fail "$mount stayed busy"
    wait "${bed_pids[@]}" || true
    bed_pids=()
    counts_file=""
    [ -s "$work/counts" ] || fail "the FUSE pass-through wrote no request counts"
    awk -v label="$label" '{ n[$1] = $2 } END {
        printf "%-50s %8d %8d %8d %8d %8d\n", label, n["statfs"], n["opendir"], n["readdir"], n["getattr"], n["utimens"] }' \
        "$work/counts"
}

count_requests() {
    delay="${delays%% *}"
    printf "%-50s %8s %8s %8s %8s %8s\n" "requests of one run (+$(milliseconds "$delay") ms)" statfs opendir readdir \
        getattr utimens
    for shape in plain hidden; do
        if [ "$shape" = plain ]; then make_source ""; else make_source -hidden --hidden-cache; fi
        local tree="$mount/tree" name="$files files, $folders folders, $shape:"
        count_one "$name find" find "$tree" -printf '%T@\n'
        count_one "$name trial --jobs=1" "$cli" --trial --no-progress --jobs=1 "$tree"
        count_one "$name trial" "$cli" --trial --no-progress "$tree"
        count_one "$name real" "$cli" --no-progress --no-journal "$tree"
    done
}

if [ -n "${COUNT:-}" ]; then
    count_requests
    exit 0
fi
make_source ""

if [[ " $beds " == *" sshfs "* ]]; then
    if ! "$root/scripts/install-deps.sh" openssh-server openssh-client sshfs; then
        echo "sshfs bed left out: openssh-server and sshfs cannot be installed here" >&2
        beds="${beds//sshfs/}"
    fi
fi
if [[ " $beds " == *" sshfs "* ]]; then
    state="$(mktemp -d)"
    start_sshd
    echo "sshfs: median round trip of an echo through the delaying proxy:"
    for delay in $delays; do
        echo "  $(milliseconds "$delay") ms added: $(python3 "$root/bench/delay_proxy.py" --measure "$delay") us"
    done
fi

echo "tree: $files files in $folders folders; $runs alternating rounds after a warm-up per file system and" \
    "added round trip"
header=--header
for bed in $beds; do
    for delay in $delays; do
        "mount_$bed" "$delay"
        # In the background, so that a signal to this script ends the benchmark at once rather than after the rounds.
        PYTHONPATH="$root/bench" setsid python3 "$root/bench/net_rounds.py" "$mount/tree" "$source_dir/tree" \
            "$cli" "$runs" "$bed $(milliseconds "$delay") ms:" $header &
        rounds=$!
        wait "$rounds"
        rounds=""
        header=""
        unmount
    done
done
