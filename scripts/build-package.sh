#!/usr/bin/env bash
# Builds the Debian package of the installed build (settings in ~/.config/zellupo) in a
# build folder of its own, and prints the package's path.
# Usage: build-package.sh [BUILD_DIR [JOBS]]   (defaults: build-package, every core)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-package}
jobs=${2:-$(nproc)}

# Built as Debian builds its packages: its compiler and linker flags alone (build type
# None), with every hardening feature - fortified functions, stack protector, read-only
# relocations bound at start. No -g: the package's program is stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -DNDEBUG"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Started from make (make package), the build would name every folder it enters.
unset MAKELEVEL

cmake -S "$source_dir" -B "$build" -DZELLUPO_INSTALLED=ON -DZELLUPO_BUILD_TESTS=OFF \
    -DZELLUPO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" > /dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build" > /dev/null
ls "$build"/*.deb
