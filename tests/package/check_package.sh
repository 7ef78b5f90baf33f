#!/usr/bin/env bash
# Checks the Debian package: its control data and file list, the validators of its desktop data and manual
# pages, lintian, then (as root) installs it with apt-get, runs both installed programs on a small tree, opens the
# desktop program from each file-manager action where the desktop finds it, and removes it.
#   check_package.sh quivet_VERSION_ARCH.deb
set -euo pipefail
deb="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/quivet-package-XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "quivet package: $*" >&2
    exit 1
}
expect() { # expect DESCRIPTION COMMAND...: the command must succeed
    local what="$1"
    shift
    "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "$what"; }
}

# Control data: name, version from the file name, this machine's architecture, libraries found by shlibdeps.
version="$(basename "$deb" | cut -d_ -f2)"
[ "$(dpkg-deb -f "$deb" Package)" = quivet ] || fail "the package is not named quivet"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the control version is not $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong architecture"
depends="$(dpkg-deb -f "$deb" Depends)"
depended="$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")" # the package names alone, one a line
for library in libc6 libstdc++6 libpcre2-8-0 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n; do
    grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done

# File list: the programs and every piece of the desktop installation, nothing outside /usr/bin and /usr/share.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
app_id="$(grep -oE '^/usr/share/applications/[^/]+\.desktop$' "$work/files" | xargs -r basename -s .desktop)"
[ -n "$app_id" ] || fail "no desktop entry in the package"
expected=(
    /usr/bin/quivet /usr/bin/quivet-cli
    "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml"
    "/usr/share/mime/packages/$app_id.xml" /usr/share/icons/hicolor/scalable/apps/quivet.svg
    /usr/share/man/man1/quivet.1.gz /usr/share/man/man1/quivet-cli.1.gz
    /usr/share/man/ja/man1/quivet.1.gz /usr/share/man/ja/man1/quivet-cli.1.gz
    /usr/share/doc/quivet/copyright /usr/share/doc/quivet/en/index.html /usr/share/doc/quivet/ja/index.html
    /usr/share/doc/quivet/main-window.png /usr/share/quivet/translations/quivet_en.qm
    /usr/share/doc/quivet/changelog.gz /usr/share/doc/quivet/nautilus-script /usr/share/doc/quivet/README.file-managers
    "/usr/share/kio/servicemenus/$app_id.desktop" /usr/share/nemo/actions/quivet-trial.nemo_action
    /usr/share/nemo/actions/quivet-run.nemo_action /usr/share/lintian/overrides/quivet
    /usr/share/bash-completion/completions/quivet-cli /usr/share/zsh/vendor-completions/_quivet-cli
    /usr/share/fish/vendor_completions.d/quivet-cli.fish
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/quivet.png")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
stray="$(grep -vE '^/(usr/?|usr/bin/.*|usr/share/.*)?$' "$work/files" || true)"
[ -z "$stray" ] || fail "files outside /usr/bin and /usr/share: $stray"

# The help guide's pictures must all be in the package.
dpkg-deb -x "$deb" "$work/root"
for page in "$work"/root/usr/share/doc/quivet/{en,ja}/index.html; do
    for image in $(grep -oE 'src="[^"]+"' "$page" | cut -d'"' -f2); do
        [ -f "$(dirname "$page")/$image" ] || fail "$page shows $image, which is not in the package"
    done
done

# Validators, on the files as packaged. (A Dolphin service menu is no application entry: desktop-file-validate
# refuses its Type=Service, so the desktop actions test checks it.)
share="$work/root/usr/share"
expect "desktop-file-validate" desktop-file-validate "$share/applications/$app_id.desktop"
# lintian: no error and no warning; what it should not say is overridden, with the reason, in
# data/lintian-overrides (installed as /usr/share/lintian/overrides/quivet). Informational tags are shown.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian" 2>"$work/lintian.err" ||
    { cat "$work/lintian" "$work/lintian.err" >&2; fail "lintian"; }
[ ! -s "$work/lintian" ] || sed 's/^/quivet package: lintian: /' "$work/lintian"
expect "appstreamcli validate" appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml"
check_man() { # check_man PAGE TEXT: man renders the page without errors and shows TEXT
    local errors
    LANG=C.UTF-8 MANWIDTH=100 man -l "$1" >"$work/man.txt" 2>"$work/man.err" || fail "man -l $1 fails"
    # groff 1.22 cannot break Japanese lines; every other warning counts.
    errors="$(grep -v "can't break line" "$work/man.err" || true)"
    [ -z "$errors" ] || fail "man -l $1: $errors"
    grep -qF -- "$2" "$work/man.txt" || fail "man -l $1 does not show $2"
}
pages="$share/man"
check_man "$pages/man1/quivet-cli.1.gz" "EXIT STATUS"
check_man "$pages/man1/quivet.1.gz" "SWITCHES"
check_man "$pages/ja/man1/quivet-cli.1.gz" "終了ステータス"
check_man "$pages/ja/man1/quivet.1.gz" "スイッチ"

if [ "$(id -u)" -ne 0 ]; then
    echo "quivet package: checked $deb; installing it needs root, skipped"
    exit 0
fi
if dpkg-query -W -f='${Status}' quivet 2>/dev/null | grep -q "install ok installed"; then
    echo "quivet package: checked $deb; quivet is already installed here, so the install test is skipped"
    exit 0
fi

# Install, use and remove.
export DEBIAN_FRONTEND=noninteractive
expect "apt-get install" apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb"
trap 'apt-get remove -y -q -o DPkg::Lock::Timeout=300 quivet >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

[ "$(/usr/bin/quivet-cli --version)" = "quivet-cli $version (MIT licence)" ] || fail "quivet-cli --version is wrong"

tree="$work/tree"
mkdir -p "$tree/photos/2021"
touch -d "2021-03-04 05:06:07" "$tree/photos/2021/a.txt"
touch -d "2020-01-01 00:00:00" "$tree/photos/2021" "$tree/photos" "$tree"
before="$(stat -c %Y "$tree/photos/2021")"
expect "installed quivet-cli --trial" /usr/bin/quivet-cli --trial "$tree"
grep -qF "$tree/photos/2021" "$work/out" || fail "quivet-cli --trial did not report the tree"
grep -qF "2021/03/04" "$work/out" || fail "quivet-cli --trial did not date the folder from its file"
[ "$(stat -c %Y "$tree/photos/2021")" = "$before" ] || fail "a trial run changed a folder's time"

# No display: the installed desktop program runs the unattended trial offscreen and saves its results.
expect "installed quivet /t" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    /usr/bin/quivet /t "/f:$work/gui.csv" "$tree"
grep -qF "$tree/photos/2021" "$work/gui.csv" || fail "the desktop program's results lack the tree"
[ "$(stat -c %Y "$tree/photos/2021")" = "$before" ] || fail "the desktop program's trial run changed a folder"

# The desktop knows the ".fl" type by name and content, and opens it with Quivet (package triggers).
mime_type=application/x-quivet-settings
grep -qxF "50:$mime_type:*.fl" /usr/share/mime/globs2 || fail "the mime database does not give *.fl to $mime_type"
grep -qaF "$mime_type" /usr/share/mime/magic || fail "the mime database does not know the content of $mime_type"
grep -qE "^$mime_type=(.*;)?$app_id\.desktop;" /usr/share/applications/mimeinfo.cache ||
    fail "$mime_type does not open with $app_id.desktop"
for page in quivet quivet-cli; do
    [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man does not find $page"
done

# File managers: the desktop offers Quivet for folders, and each action where its file manager looks for it opens
# the installed program on a folder in its mode. QUIVET_REPORT_START makes the program say so and end at once.
grep -qE "^inode/directory=(.*;)?$app_id\.desktop;" /usr/share/applications/mimeinfo.cache ||
    fail "folders do not open with $app_id.desktop"
servicemenu="/usr/share/kio/servicemenus/$app_id.desktop"
[ -x "$servicemenu" ] || fail "$servicemenu is not executable (KF5 and KF6 ignore it then)"
opens() { # opens FILE GROUP MODE: the Exec line of [GROUP] in FILE, %F the folder, opens it in MODE
    local exec words=() word opened
    exec="$(sed -n "/^\[$2\]\$/,/^\[/s/^Exec=//p" "$1")"
    [ -n "$exec" ] || fail "$1 has no Exec line in [$2]"
    for word in $exec; do # no quoting in these lines; the folder's name has no blank
        [ "$word" = %F ] && word="$tree/photos" # Nemo quotes it, the desktop entry passes it whole: the same here
        words+=("$word")
    done
    [ "${words[0]}" = quivet ] || fail "$1 [$2] does not start quivet: $exec"
    opened="$(env QUIVET_REPORT_START=1 QT_QPA_PLATFORM=offscreen /usr/bin/quivet "${words[@]:1}" 2>"$work/opens")" ||
        { cat "$work/opens" >&2; fail "$1 [$2]: $exec did not open"; }
    [ "$opened" = "$(printf 'folder=%s\nmode=%s' "$tree/photos" "$3")" ] || fail "$1 [$2] opened: $opened"
}
entry="/usr/share/applications/$app_id.desktop"
grep -qxF "Actions=trial;run;" "$entry" || fail "$entry lacks the actions trial and run"
opens "$entry" "Desktop Entry" real
opens "$entry" "Desktop Action trial" trial
opens "$entry" "Desktop Action run" real
opens "$servicemenu" "Desktop Action quivetTrial" trial
opens "$servicemenu" "Desktop Action quivetRun" real
opens /usr/share/nemo/actions/quivet-trial.nemo_action "Nemo Action" trial
opens /usr/share/nemo/actions/quivet-run.nemo_action "Nemo Action" real

expect "apt-get remove" apt-get remove -y -q -o DPkg::Lock::Timeout=300 quivet
trap 'rm -rf "$work"' EXIT
for file in "${expected[@]}"; do
    [ ! -e "$file" ] || [ -d "$file" ] || fail "$file is left after removal"
done
! grep -qF "$mime_type" /usr/share/mime/globs2 || fail "the mime database still knows $mime_type after removal"
! grep -qE "^inode/directory=(.*;)?$app_id\.desktop;" /usr/share/applications/mimeinfo.cache ||
    fail "folders still open with $app_id.desktop after removal"
echo "quivet package: $deb checked, installed, run and removed"
