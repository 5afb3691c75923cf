#!/usr/bin/env bash
# Builds the profile fuzz target with clang++ and runs it for a bounded time.
# Usage: fuzz/run.sh [build-dir]   (FUZZ_SECONDS, default 60)
# New interesting inputs go to <build-dir>/corpus, never into the checked-in seeds;
# an input that breaks a property is left in <build-dir>/crashes: copy it into
# fuzz/regressions/ so that the test suite replays it for good.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build "$build"
mkdir -p "$build/corpus" "$build/crashes"
"$build/profile_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -dict=fuzz/profile.dict -artifact_prefix="$build/crashes/" -print_final_stats=1 \
    "$build/corpus" fuzz/corpus fuzz/regressions
