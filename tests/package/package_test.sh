#!/usr/bin/env bash
# The Debian package as a distribution checks it: packed from this build by the same script
# as "make package", judged by lintian (no error, no warning), its AppStream metadata and
# desktop entry validated, then unpacked into a scratch root with dpkg -x, where the program
# must be hardened as Debian wants it, hold no folder of the build, print its version, and
# man must find its manual page.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR WORK_DIR VERSION
# Exits 77 (skipped) only when Debian's tools are missing.
set -euo pipefail

source_dir=$1
build=$2
work=$3
version=$4

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate man readelf; do
    command -v "$tool" > /dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
    echo "SKIPPED: Debian's packaging tools are missing (${missing[*]});" \
         "'bash scripts/install-deps.sh test' installs them."
    exit 77
fi

# A home of its own: lintian and the program keep away from the real one.
rm -rf "$work/home" "$work/root" "$work/pack"
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "== Packing $build into $work/pack"
if ! bash "$source_dir/scripts/build-package.sh" --pack-only "$build" "$work/pack" > "$work/pack.log" 2>&1; then
    cat "$work/pack.log"
    echo "FAIL: the package cannot be made"
    exit 1
fi
deb=$(tail -n 1 "$work/pack.log")
echo "$deb"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *qt6-translations-l10n* ]] || fail "the package does not depend on Qt's translations: $depends"

echo "== lintian"
lintian --display-info --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"

echo "== Unpacked into $work/root"
dpkg -x "$deb" "$work/root"
root=$work/root
program=$root/usr/games/zellupo

metainfo=$root/usr/share/metainfo/org.example.Zellupo.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo" || fail "the AppStream metadata does not validate"
# The tree as a software centre sees it: metadata, desktop entry and icon together.
appstreamcli validate-tree --no-net --strict "$root" || fail "the installed tree does not validate"

desktop=$root/usr/share/applications/org.example.Zellupo.desktop
if ! report=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $report ]]; then
    echo "$report"
    fail "desktop-file-validate finds something to fix"
fi

# Debian's hardening, as hardening-check reports it: a position-independent executable,
# stack protection, fortified functions, relocations read-only and bound at start.
header=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")
grep -q "Type: *DYN" <<< "$header" && grep -q "FLAGS_1.*PIE" <<< "$dynamic" ||
    fail "the program is not a position-independent executable"
grep -q " __stack_chk_fail" <<< "$symbols" || fail "the program has no stack protection"
grep -Eq " __[a-z]+_chk(@|$)" <<< "$symbols" || fail "the program uses no fortified function"
grep -q "GNU_RELRO" <<< "$segments" || fail "the program's relocations are not read-only"
grep -Eq "BIND_NOW|FLAGS_1.* NOW" <<< "$dynamic" || fail "the program does not bind at start"

# The package is the same wherever it is built: no folder of this build in the program.
for folder in "$source_dir" "$(cd "$build" && pwd)"; do
    ! grep -qaF "$folder" "$program" || fail "the program holds the folder $folder"
done

answer=$(env -i PATH=/usr/bin:/bin HOME="$HOME" "$program" --version 2>&1) ||
    fail "zellupo --version failed"
[[ $answer == "zellupo $version" ]] || fail "zellupo --version printed '$answer'"
echo "zellupo --version: $answer"

page=$(MANWIDTH=80 man -M "$root/usr/share/man" 6 zellupo 2>&1) ||
    fail "man does not show the page"
grep -q "zellupo - pick lottery numbers" <<< "$page" || fail "man shows no page for zellupo(6)"

((failures == 0)) && echo "The package passes every check."
exit $((failures > 0))
