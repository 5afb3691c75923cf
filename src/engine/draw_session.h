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
    bool Generating = false;
    bool UseFavourites = false;
    std::int32_t DrawNumber = 0;
    std::int32_t PickCount = 0;
    std::int32_t RandomBound = 0;
    std::int32_t TotalDraws = 0;
    CheckedArray<std::int32_t, 1, kMaxPicks> Picks;
    CheckedArray<std::string, 1, kMaxPicks> PickTexts;
    CheckedArray<std::int32_t, 1, kFavouriteCount> Favourites;
};

// The process-wide session: it exists before the first window and outlives the last.
[[nodiscard]] DrawSession& processSession();

}  // namespace zellupo
