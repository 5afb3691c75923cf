#!/usr/bin/env bash
# What a build and a CI run cost, in reference units: one reference unit is what this machine
# takes to compile a file that only includes <QtWidgets> (-O2 -g), so the figures compare
# across machines. Measures, on a fresh clone of the current commit with no compiler cache:
#   build  the CPU time (user + system) of a plain build of all that the normal preset
#          builds, against the reference compile's CPU time;
#   ci     the wall time of CI=true bash .ci/run, against the reference compile's wall time
#          taken just before.
# Usage: bench/build_cost.sh [build|ci|both]     (default both; run it on an idle machine)
set -euo pipefail
what=${1:-both}
repository=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/zellupo-build-cost.XXXXXX)
trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1

# Runs a command under /usr/bin/time; prints "cpu wall" in seconds.
measure() {
    /usr/bin/time -f "%U %S %e" -o "$work/time" "$@" > "$work/log" 2>&1 ||
        { tail -n 30 "$work/log" >&2; echo "build_cost.sh: $* failed" >&2; exit 1; }
    awk '{ printf "%.2f %.2f\n", $1 + $2, $3 }' "$work/time"
}

# The reference compile, the median of three: prints "cpu wall".
reference() {
    local flags
    flags=$(pkg-config --cflags Qt6Widgets)
    for _ in 1 2 3; do
        # shellcheck disable=SC2086
        measure bash -c "echo '#include <QtWidgets>' | g++ -std=c++20 -O2 -g -fPIC $flags -x c++ -c - -o /dev/null"
    done | sort -n | sed -n 2p
}

clone() {
    git clone --quiet --no-checkout "$repository" "$work/$1"
    git -C "$work/$1" checkout --quiet "$(git -C "$repository" rev-parse HEAD)"
}

bash "$repository/scripts/install-deps.sh" test
if [[ $what == build || $what == both ]]; then
    clone build
    read -r ref_cpu _ < <(reference)
    cmake -S "$work/build" --preset normal -B "$work/build/b" -DZELLUPO_CCACHE=OFF > /dev/null
    read -r build_cpu build_wall < <(measure cmake --build "$work/build/b" -j2)
    rm -rf "$work/build"
    echo "reference unit: $ref_cpu CPU-s"
    echo "build: $build_cpu CPU-s ($build_wall s wall) = $(awk "BEGIN { printf \"%.1f\", $build_cpu / $ref_cpu }") reference units"
fi
if [[ $what == ci || $what == both ]]; then
    clone ci
    read -r _ ref_wall < <(reference)
    read -r _ ci_wall < <(CI=true measure bash "$work/ci/.ci/run")
    echo "reference unit: $ref_wall s wall"
    echo "ci: $ci_wall s wall = $(awk "BEGIN { printf \"%.1f\", $ci_wall / $ref_wall }") reference units"
fi
