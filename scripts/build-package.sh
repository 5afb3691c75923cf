#!/usr/bin/env bash
# Makes the Debian package from the program's ordinary build, which already has Debian's
# hardening flags: builds what the package holds, packs it with cpack and prints the
# package's path. The same commit gives the same package byte for byte, wherever and
# whenever it is built: every file in it is dated at the last commit (SOURCE_DATE_EPOCH,
# as Debian's own tools do), and the build keeps times and folders out of the program.
# Usage: build-package.sh [BUILD_DIR [JOBS]]       (defaults: build, every core)
#        build-package.sh --pack-only BUILD_DIR OUTPUT_DIR
#            packs what BUILD_DIR has already built into OUTPUT_DIR, building nothing
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
pack_only=false
if [[ ${1:-} == --pack-only ]]; then
    pack_only=true
    shift
fi
build=${1:-build}

if $pack_only; then
    output=${2:?"Usage: build-package.sh --pack-only BUILD_DIR OUTPUT_DIR"}
else
    output=$build
    # Started from make (make package), the build would name every folder it enters.
    unset MAKELEVEL
    cmake -S "$source_dir" --preset package -B "$build" > /dev/null
    cmake --build "$build" -j "${2:-$(nproc)}" --target zellupo zellupo_compressed_docs
fi

# A debug or sanitizer build is no program to hand out.
if grep -Eq '^(CMAKE_BUILD_TYPE:STRING=Debug|ZELLUPO_SANITIZE:BOOL=ON)$' "$build/CMakeCache.txt"; then
    echo "build-package.sh: $build is a debug or sanitizer build; package the ordinary build" >&2
    exit 1
fi

# The time of the last commit; in a source tree without its history, the date of the
# latest entry in the changelog.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2> /dev/null) ||
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/resources/debian/changelog" -STimestamp)
    export SOURCE_DATE_EPOCH
fi

# The modes of what cpack writes follow the umask; packages are made under 022, as
# dpkg-buildpackage makes them.
umask 022
mkdir -p "$output"
rm -f "$output"/*.deb
cpack --config "$build/CPackConfig.cmake" -B "$output" > /dev/null
ls "$output"/*.deb
