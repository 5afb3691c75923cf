#!/usr/bin/env bash
# The Debian package as a distribution checks it: built in a folder of its own by the same
# script as "make package", judged by lintian (no error, no warning), its AppStream metadata
# and desktop entry validated, then unpacked into a scratch root with dpkg -x, where the
# program must print its version and man must find its manual page.
# Usage: package_test.sh SOURCE_DIR WORK_DIR VERSION
# Exits 77 (skipped) only when Debian's tools are missing.
set -euo pipefail

source_dir=$1
work=$2
version=$3

missing=()
for tool in cpack dpkg-deb dpkg-buildflags dpkg-shlibdeps lintian appstreamcli \
            desktop-file-validate man; do
    command -v "$tool" > /dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
    echo "SKIPPED: Debian's packaging tools are missing (${missing[*]});" \
         "'bash scripts/install-deps.sh test' installs them."
    exit 77
fi

# A home of its own: lintian and the program keep away from the real one.
rm -rf "$work/home" "$work/root"
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "== Building the package in $work/build"
if ! bash "$source_dir/scripts/build-package.sh" "$work/build" "$(nproc)" > "$work/build.log" 2>&1; then
    cat "$work/build.log"
    echo "FAIL: the package does not build"
    exit 1
fi
grep -n "warning:" "$work/build.log" && fail "the package's build has warnings"
deb=$(tail -n 1 "$work/build.log")
echo "$deb"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"

echo "== lintian"
lintian --display-info --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"

echo "== Unpacked into $work/root"
dpkg -x "$deb" "$work/root"
root=$work/root

metainfo=$root/usr/share/metainfo/org.example.Zellupo.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo" || fail "the AppStream metadata does not validate"
# The tree as a software centre sees it: metadata, desktop entry and icon together.
appstreamcli validate-tree --no-net --strict "$root" || fail "the installed tree does not validate"

desktop=$root/usr/share/applications/org.example.Zellupo.desktop
if ! report=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $report ]]; then
    echo "$report"
    fail "desktop-file-validate finds something to fix"
fi

answer=$(env -i PATH=/usr/bin:/bin HOME="$HOME" "$root/usr/games/zellupo" --version 2>&1) ||
    fail "zellupo --version failed"
[[ $answer == "zellupo $version" ]] || fail "zellupo --version printed '$answer'"
echo "zellupo --version: $answer"

page=$(MANWIDTH=80 man -M "$root/usr/share/man" 6 zellupo 2>&1) ||
    fail "man does not show the page"
grep -q "zellupo - pick lottery numbers" <<< "$page" || fail "man shows no page for zellupo(6)"

((failures == 0)) && echo "The package passes every check."
exit $((failures > 0))
