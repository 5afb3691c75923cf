// The one record of state that every window shares while the program runs: what a draw
// is to yield, what the last draw yielded, the two draw counters and the flag that lets
// the progress gauge move. Windows read and write its fields directly.
#pragma once

#include <cstdint>
#include <string>

#include "engine/checked.h"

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
};

// The process-wide session: it exists before the first window and outlives the last.
[[nodiscard]] DrawSession& processSession();

}  // namespace zellupo
