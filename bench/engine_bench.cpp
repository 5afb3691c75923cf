// How fast the engine draws: 6 of 49, 7 of 10 (many repeats), 6 of 49 with favourites.
#include <benchmark/benchmark.h>

#include "engine/draw.h"

namespace {

void drawLoop(benchmark::State& state, zellupo::DrawSession session) {
    zellupo::Generator generator;
    generator.setState(12345);
    for (auto _ : state) {
        zellupo::MakeDraw(session, generator);
        benchmark::DoNotOptimize(session.Picks[1]);
    }
    state.SetItemsProcessed(state.iterations());
}

zellupo::DrawSession selection(int pickCount, int randomBound) {
    zellupo::DrawSession session;
    session.PickCount = pickCount;
    session.RandomBound = randomBound;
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
    session.UseFavourites = true;
    session.Favourites[1] = 7;
    session.Favourites[3] = 21;
    session.Favourites[5] = 42;
    drawLoop(state, session);
}

}  // namespace

BENCHMARK(SixOfFortyNine);
BENCHMARK(SevenOfTen);
BENCHMARK(SixOfFortyNineWithFavourites);
BENCHMARK_MAIN();
