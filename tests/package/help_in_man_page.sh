#!/bin/sh
# Every option that `quivet-cli --help` names must be described in each manual page of quivet-cli.
#   help_in_man_page.sh QUIVET-CLI PAGE.scd...
set -eu
cli="$1"
shift

# Options stand at the start of a word: "--trial", "--exif[=SECONDS]", "--progress, --no-progress".
options="$("$cli" --help | grep -oE '(^|[][ ,(/])--?[a-z][a-z-]*' | sed 's/^[][ ,(/]//' | sort -u)"
[ -n "$options" ] || { echo "quivet-cli --help names no option" >&2; exit 1; }

missing=0
for page in "$@"; do
    for option in $options; do
        if ! grep -qE -- "(^|[^a-z-])${option}([^a-z-]|$)" "$page"; then
            echo "$page: $option is in quivet-cli --help but not in the manual page" >&2
            missing=1
        fi
    done
done
[ "$missing" -eq 0 ] && echo "$(echo "$options" | wc -l) options of quivet-cli --help, all in $*"
exit "$missing"
