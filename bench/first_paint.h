// The end of a start-up as bench/startup_bench.py counts its instructions: the first turn of
// the event loop after the main window's first paint. Under callgrind the count stops here;
// anywhere else this does nothing.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZELLUPO_BENCH_STOP_COUNTING() CALLGRIND_STOP_INSTRUMENTATION
#else
#define ZELLUPO_BENCH_STOP_COUNTING() static_cast<void>(0)
#endif

inline void startUpEnded() {
    ZELLUPO_BENCH_STOP_COUNTING();
}
