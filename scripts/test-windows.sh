#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs the core tests under Wine, then checks that
# quivet-cli.exe dates the sample tree in a trial run exactly as the Linux quivet-cli does.
#   scripts/test-windows.sh [LINUX_QUIVET_CLI]   (default: the sanitizer build's, build/test/src/cli/quivet-cli)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/build-windows.sh >/dev/null
build="$root/build/windows"

# Wine's own files live in the build tree; the first start sets them up (a minute or so), later ones reuse them.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export TZ=UTC LANG=C.UTF-8 QUIVET_LANG=en
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "quivet: setting up Wine in $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi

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
    echo "windows $name: $(grep -E '^\[  PASSED  \]|^\[  FAILED  \] [0-9]+ test|^\[  SKIPPED \] [0-9]+ test' "$log" | tr '\n' ' ')"
done

# The same trial run over the same tree on both systems: the rows must agree once the paths are written alike.
linux_cli="${1:-$root/build/test/src/cli/quivet-cli}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quivet-windows-XXXXXX")"
trap 'rm -rf "$scratch"; wineserver -k >/dev/null 2>&1 || true' EXIT
cp -r sample/. "$scratch/"
rm "$scratch/times.tsv"
mkdir -p "$scratch/空のフォルダ"
while IFS=$'\t' read -r path stamp; do
    case "$path" in '' | '#'*) continue ;; esac
    touch -h -d "$stamp" "$scratch/$path"
done <sample/times.tsv
options=(--trial --name-dates --exclude='(?i)\.bak$' --empty-folders)
"$linux_cli" "${options[@]}" "$scratch" >"$build/cli-linux.txt" 2>&1 || true
wine "$build/src/cli/quivet-cli.exe" "${options[@]}" "Z:$scratch" 2>&1 |
    sed -e 's#Z:\\#/#g' -e 's#\\#/#g' >"$build/cli-windows.txt" || true
if diff -u "$build/cli-linux.txt" "$build/cli-windows.txt" >&2; then
    passed=$((passed + 1))
    echo "windows quivet-cli.exe --trial: $(wc -l <"$build/cli-linux.txt") lines as on Linux"
else
    failed=$((failed + 1))
    echo "quivet: quivet-cli.exe --trial prints other rows than the Linux quivet-cli (above)" >&2
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
