// The one record of state that every window shares while the program runs: what a draw
// is to yield, what the last draw yielded, the two draw counters and the flag that lets
// the progress gauge move. Windows read its fields and change them through the functions
// below, each of which holds one rule; the draw (core/draw.h) fills in the picks.
#pragma once

#include <cstdint>
#include <string>

#include "core/checked.h"

namespace zellupo {

inline constexpr int kMaxPicks = 7;
inline constexpr int kFavouriteCount = 6;

struct DrawSession {
    bool generating = false;
    bool useFavourites = false;
    std::int32_t drawNumber = 0;
    std::int32_t pickCount = 0;
    std::int32_t randomBound = 0;
    std::int32_t totalDraws = 0;
    CheckedArray<std::int32_t, 1, kMaxPicks> picks;
    CheckedArray<std::string, 1, kMaxPicks> pickTexts;
    CheckedArray<std::int32_t, 1, kFavouriteCount> favourites;

    // A run starts with no draw counted and the favourites off.
    void startRun();
    // What a draw is to yield: pickCount numbers from 1 to highest (randomBound - 1).
    void setPickCount(std::int32_t count) { pickCount = count; }
    void setRandomBound(std::int32_t bound) { randomBound = bound; }
    void setHighestNumber(std::int32_t highest);
    // The gauge moves from the first Generate on, and goes on moving in every later cycle.
    void startGenerating() { generating = true; }
    // A draw made: both counters go on by one (a counter at its limit raises "Overflow").
    void countDraw();
    // The log was cleared: its draws are counted afresh; the run's total stays.
    void clearDrawCount() { drawNumber = 0; }
    // Favourite k (1..6); 0 is none.
    void setFavourite(int k, std::int32_t number) { favourites[k] = number; }
    // Favourites are on exactly when any of the six is non-zero; gives whether they are.
    bool useFavouritesIfAny();
    // All six back to 0, and off.
    void clearFavourites();
};

// The process-wide session: it exists before the first window and outlives the last.
[[nodiscard]] DrawSession& processSession();

}  // namespace zellupo
