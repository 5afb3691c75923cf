#!/usr/bin/env bash
# Checks that the Debian package is reproducible: two clones of one commit, in folders of
# different names and depths, checked out and built one after the other (the second with
# its files dated otherwise, in another time zone and umask), must give byte-identical
# packages from "make package". When they do not, says which member of the package and
# which file in it differ (with diffoscope's report when diffoscope is installed).
# Usage: check-reproducible.sh [--first-build BUILD_DIR] [REPOSITORY [WORK_DIR]]
#   (defaults: the repository this script is in, at its current commit; a fresh temporary
#   folder, removed at the end when the check passes)
# With --first-build, the first package is packed from BUILD_DIR, a normal build of the
# repository's checkout that has already been made (as make test makes it), instead of
# from a clone built for the purpose: the checkout must then hold the commit unchanged.
set -euo pipefail

first_build=
if [[ ${1:-} == --first-build ]]; then
    first_build=$(cd "${2:?"--first-build needs a build folder"}" && pwd)
    shift 2
fi
repository=${1:-$(cd "$(dirname "$0")/.." && pwd)}
work=${2:-$(mktemp -d /tmp/zellupo-reproducible.XXXXXX)}
mkdir -p "$work"
commit=$(git -C "$repository" rev-parse HEAD)
# Each build compiles for itself: nothing comes from a compiler cache.
export CCACHE_DISABLE=1

# Clones the commit into $1 and makes the package there; prints the package's path. With a
# second argument, every file of the clone is first dated to it.
build() {
    local clone=$1 deb
    mkdir -p "$(dirname "$clone")"
    git clone --quiet --no-checkout "$repository" "$clone"
    git -C "$clone" checkout --quiet "$commit"
    if [[ -n ${2:-} ]]; then
        find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d "$2" {} +
    fi
    deb=$(make --no-print-directory -s -C "$clone" package | tail -n 1)
    echo "$clone/$deb"
}

# Packs the build in $first_build, made from the repository's own checkout; prints the
# package's path.
pack_first_build() {
    if [[ -n $(git -C "$repository" status --porcelain --untracked-files=no) ]]; then
        echo "check-reproducible.sh: the checkout has changes; its build is not of commit $commit" >&2
        exit 2
    fi
    bash "$repository/scripts/build-package.sh" --pack-only "$first_build" "$work/first" | tail -n 1
}

if [[ -n $first_build ]]; then
    echo "== Packing commit $commit from $first_build, and building it once more"
    first=$(pack_first_build)
else
    echo "== Building commit $commit twice"
    first=$(build "$work/first/zellupo")
fi
echo "first:  $first"
second=$(
    umask 0002
    export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
    build "$work/second/a/different/place/src" "2001-02-03 04:05:06"
)
echo "second: $second"

if cmp -s "$first" "$second"; then
    echo "The package is reproducible: $(basename "$first") $(sha256sum < "$first" | cut -c1-16)"
    [[ $# -ge 2 ]] || rm -rf "$work"
    exit 0
fi

echo "FAIL: the two packages differ"
# The members of the .deb, then the files and the archive entries inside them.
compare=$work/compare
rm -rf "$compare"
for side in first second; do
    mkdir -p "$compare/$side/ar" "$compare/$side/data" "$compare/$side/control"
    deb=${!side}
    (cd "$compare/$side/ar" && ar x "$deb")
    dpkg-deb -x "$deb" "$compare/$side/data"
    dpkg-deb -e "$deb" "$compare/$side/control"
    { ar tv "$deb"; dpkg-deb -c "$deb"; } > "$compare/$side/listing"
done
for member in $(ar t "$first"); do
    cmp -s "$compare/first/ar/$member" "$compare/second/ar/$member" ||
        echo "differs: the package's member $member"
done
(cd "$compare/first" && find data control -type f) | sort | while read -r file; do
    cmp -s "$compare/first/$file" "$compare/second/$file" || echo "differs: $file"
done
# Times, modes and owners of the package's members and of the entries in its data.
diff --unchanged-line-format= --old-line-format="archive entry, first:  %L" \
    --new-line-format="archive entry, second: %L" "$compare/first/listing" "$compare/second/listing" || true
if command -v diffoscope > /dev/null; then
    echo "== diffoscope"
    diffoscope --text - --max-report-size 200000 "$first" "$second" || true
fi
echo "Both packages and their unpacked contents are in $work"
exit 1
