#!/bin/sh
# The Windows quivet-cli.exe, run under Wine, prints the same trial rows as the Linux quivet-cli over one tree.
# Usage: trial_matches_linux.sh WINDOWS_CLI LINUX_CLI WINE
# Compared: result mark, path below the tree, new and previous last-write times. The creation columns differ by
# design: Linux reports the birth time it cannot set, Wine keeps no creation time of its own.
set -eu
windows_cli=$1
linux_cli=$2
wine=$3
export TZ=UTC LANG=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A non-ASCII root: the Windows program must take its arguments as UTF-16, not through the ANSI code page.
tree="$work/木/tree"
mkdir -p "$tree/写真/2021" "$tree/b/c" "$tree/empty" "$tree/docs"
printf 1 >"$tree/写真/2021/a.txt"
printf 22 >"$tree/b/c/d.txt"
printf 333 >"$tree/top.txt"
printf 4 >"$tree/docs/older.txt"
printf 5 >"$tree/docs/newer.txt"
touch -d '2021-03-04 05:06:07' "$tree/写真/2021/a.txt"
touch -d '2019-01-01 00:00:00' "$tree/b/c/d.txt" "$tree/top.txt"
touch -d '2015-06-07 08:09:10' "$tree/docs/older.txt"
touch -d '2016-06-07 08:09:10' "$tree/docs/newer.txt"
touch -d '2000-01-01 00:00:00' "$tree/写真/2021" "$tree/写真" "$tree/b/c" "$tree/b" "$tree/empty" "$tree/docs" "$tree"

# Rows with the tree's own path made "ROOT" and "\" made "/", in a stable order (listings differ in order).
rows() {
    tr -d '\r' | sed -e "s|$2|ROOT|" -e 's|\\|/|g' | cut -f1-4 | LC_ALL=C sort
}

"$linux_cli" --trial --no-progress --creation=keep "$tree" | rows - "$tree" >"$work/linux.txt"
windows_root=$(printf 'Z:%s' "$tree" | sed 's|/|\\\\|g')
"$wine" "$windows_cli" --trial --no-progress --creation=keep "$tree" | rows - "$windows_root" >"$work/windows.txt"

[ "$(wc -l <"$work/linux.txt")" -ge 6 ] || { echo "too few rows from Linux:"; cat "$work/linux.txt"; exit 1; }
if ! diff -u "$work/linux.txt" "$work/windows.txt"; then
    echo "the Windows rows differ from the Linux rows"
    exit 1
fi
echo "$(wc -l <"$work/linux.txt") rows alike"
