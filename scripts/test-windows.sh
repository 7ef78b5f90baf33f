#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs the core tests under Wine, then checks that
# quivet-cli.exe dates the sample tree in a trial run exactly as the Linux quivet-cli does.
#   scripts/test-windows.sh [LINUX_QUIVET_CLI]   (default: the sanitizer build's, build/test/src/cli/quivet-cli)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/build-windows.sh
build="$root/build/windows"

# Wine's own files live in the build tree; the first start sets them up (a minute or so), later ones reuse them.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export TZ=UTC LANG=C.UTF-8 QUIVET_LANG=en
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "quivet: setting up Wine in $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi

# A scratch copy of the sample tree, dated as scripts/run.sh dates it, and a tree with a Linux symbolic link:
# Wine makes none itself but shows Linux ones as reparse points, which the platform test must leave alone.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quivet-windows-XXXXXX")"
trap 'rm -rf "$scratch"; wineserver -k >/dev/null 2>&1 || true' EXIT
sample="$scratch/sample"
mkdir -p "$sample/空のフォルダ" "$scratch/links/outside" "$scratch/links/tree"
cp -r sample/. "$sample/"
rm "$sample/times.tsv"
while IFS=$'\t' read -r path stamp; do
    case "$path" in '' | '#'*) continue ;; esac
    touch -h -d "$stamp" "$sample/$path"
done <sample/times.tsv
ln -s ../書類 "$sample/写真/書類へのリンク"
touch "$scratch/links/outside/secret.txt"
ln -s ../outside "$scratch/links/tree/link"
link_tree="$scratch/links/tree"
export QUIVET_LINK_TREE="Z:$link_tree"

failed=0
passed=0
for program in "$build"/tests/*_tests.exe; do
    name="$(basename "$program" .exe)"
    log="$build/tests/$name.log"
    if wine "$program" --gtest_color=no >"$log" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "quivet: $name failed under Wine:" >&2
        grep -E '^\[  FAILED  \]|Failure|error' "$log" >&2 || tail -20 "$log" >&2
    fi
    echo "windows $name: $(grep -E '^\[  PASSED  \]|^\[  FAILED  \] [0-9]+ test|^\[  SKIPPED \] [0-9]+ test' "$log" | sed 's/, listed below://' | tr '\n' ' ')"
done

# The same trial run over the same tree on both systems must give the same rows: the mark, the path (written
# alike: Z:\ is Wine's drive for the Linux root), the new and the old last-write time. The creation-time columns
# differ by design (Windows writes creation times, Linux cannot), and so may the order of rows from one folder,
# which is each file system's listing order: the rows are compared sorted, the header first.
linux_cli="${1:-$root/build/test/src/cli/quivet-cli}"
options=(--trial --name-dates --exclude='(?i)\.bak$' --empty-folders)
# The summary line's time differs from run to run: its counts are compared, the time is left out.
first_columns() {
    cut -f1-4 | sed -e 's#Z:\\#/#' -e 's#\\#/#g' -e 's/, in [0-9.]* s$//' | { IFS= read -r header && echo "$header" && sort; }
}
"$linux_cli" "${options[@]}" "$sample" 2>&1 | first_columns >"$build/cli-linux.txt" || true
wine "$build/src/cli/quivet-cli.exe" "${options[@]}" "Z:$sample" 2>&1 | first_columns >"$build/cli-windows.txt" || true
if [ -s "$build/cli-linux.txt" ] && diff -u "$build/cli-linux.txt" "$build/cli-windows.txt" >&2; then
    passed=$((passed + 1))
    echo "windows quivet-cli.exe --trial: the same $(($(wc -l <"$build/cli-linux.txt") - 1)) rows as on Linux"
else
    failed=$((failed + 1))
    echo "quivet: quivet-cli.exe --trial prints other rows than the Linux quivet-cli (above)" >&2
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
