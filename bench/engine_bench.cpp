// How fast the engine draws: 6 of 49, 7 of 10 (many repeats), 6 of 49 with favourites.
#include <benchmark/benchmark.h>

#include "core/draw.h"

namespace {

// The session comes by value, so the loop draws into a copy of its own, and each draw starts from
// what the one before left there.
void drawLoop(benchmark::State& state, zellupo::DrawSession session) {
    // Seeded as the program seeds it, here at 00:00:12.345 (state 12345).
    zellupo::Generator generator([] { return zellupo::TimeOfDay{0, 0, 12, 345}; });
    generator.reseedFromClock();
    for (auto _ : state) {
        zellupo::makeDraw(session, generator);
        // Handing over a pick keeps the optimiser from dropping draws whose result nothing else
        // uses.
        benchmark::DoNotOptimize(session.picks[1]);
    }
    state.SetItemsProcessed(state.iterations());
}

// randomBound is one past the highest number: 50 for 6 of 49, 11 for 7 of 10.
zellupo::DrawSession selection(int pickCount, int randomBound) {
    zellupo::DrawSession session;
    session.pickCount = pickCount;
    session.randomBound = randomBound;
    return session;
}

void SixOfFortyNine(benchmark::State& state) {
    drawLoop(state, selection(6, 50));
}
void SevenOfTen(benchmark::State& state) {
    drawLoop(state, selection(7, 11));
}
void SixOfFortyNineWithFavourites(benchmark::State& state) {
    auto session = selection(6, 50);
    session.useFavourites = true;
    // Only slots 1, 3 and 5 are set; the others keep the session's defaults.
    session.favourites[1] = 7;
    session.favourites[3] = 21;
    session.favourites[5] = 42;
    drawLoop(state, session);
}

}  // namespace

BENCHMARK(SixOfFortyNine);
BENCHMARK(SevenOfTen);
BENCHMARK(SixOfFortyNineWithFavourites);
BENCHMARK_MAIN();
