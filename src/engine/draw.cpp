/*
 * Fills the session with one draw and words it for display. MakeDraw places distinct non-zero
 * numbers position by position, preferring favourites, then sorts them and writes their two-digit
 * texts; MakeResultLine reads those texts, so it has to run after MakeDraw. Zero marks both an
 * unfilled position and a rejected candidate, which is drawn again.
 */
#include "engine/draw.h"

#include <algorithm>
#include <utility>

namespace zellupo {
namespace {

bool favouritesApply(const DrawSession& s, std::int32_t position) {
    // The position test comes before the lookup because Favourites ends at 6, so a seventh pick is
    // always random.
    return s.UseFavourites && position <= kFavouriteCount && s.Favourites[position] >= 1;
}

bool isPlaced(const DrawSession& s, std::int32_t value) {
    for (std::int32_t j = 1; j <= s.PickCount; ++j) {
        if (s.Picks[j] == value) return true;
    }
    return false;
}

// Whether a favourite of a later position of this draw holds this value.
bool isFavouriteToCome(const DrawSession& s, std::int32_t position, std::int32_t value) {
    const std::int32_t last = std::min(kFavouriteCount, s.PickCount);
    for (std::int32_t p = position + 1; p <= last; ++p) {
        if (favouritesApply(s, p) && s.Favourites[p] == value) return true;
    }
    return false;
}

}  // namespace

std::string decimalText(std::int32_t value) {
    return std::to_string(value);
}

std::string PickText(std::int32_t value) {
    return value < 10 ? "0" + decimalText(value) : decimalText(value);
}

void MakeDraw(DrawSession& s, Generator& generator) {
    for (std::int32_t k = 1; k <= kMaxPicks; ++k) {
        s.Picks[k] = 0;
        s.PickTexts[k] = "00";
    }

    std::int32_t position = 1;
    while (position <= s.PickCount) {
        // A number is drawn on each pass, even when a favourite then replaces it.
        std::int32_t candidate = generator.RandomBelow(s.RandomBound);
        if (favouritesApply(s, position) && !isPlaced(s, s.Favourites[position])) {
            candidate = s.Favourites[position];
        } else if (isFavouriteToCome(s, position, candidate)) {
            // With 17 as the favourite of position 3, a random 17 at position 1 is refused and
            // drawn again, leaving it for its own position.
            candidate = 0;
        }
        for (std::int32_t j = 1; j <= s.PickCount; ++j) {
            if (s.Picks[j] == candidate) candidate = 0;
        }
        s.Picks[position] = candidate;
        if (candidate != 0) ++position;
    }

    const std::int32_t lastPair = checkedSub(s.PickCount, 1);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::int32_t i = 1; i <= lastPair; ++i) {
            if (s.Picks[i] > s.Picks[i + 1]) {
                std::swap(s.Picks[i], s.Picks[i + 1]);
                swapped = true;
            }
            // The last pass makes no swaps, so its texts match the final order; the highest pick
            // is outside this loop and gets its text after it.
            s.PickTexts[i] = PickText(s.Picks[i]);
        }
    }
    s.PickTexts[s.PickCount] = PickText(s.Picks[s.PickCount]);
}

std::string MakeResultLine(const DrawSession& s) {
    // For 6 picks and a bound of 50 the line opens with 6/49, since the bound is one above the
    // highest number.
    std::string line = decimalText(s.PickCount) + "/" + decimalText(checkedSub(s.RandomBound, 1)) +
                       " : [" + s.PickTexts[1];
    for (std::int32_t k = 2; k <= s.PickCount; ++k) line += "] - [" + s.PickTexts[k];
    return line + "]";
}

std::string SelectionCaption(std::int32_t pickCount, std::int32_t randomBound) {
    return decimalText(pickCount) +
           (pickCount == 1 ? " Number Drawn From 1 - " : " Numbers Drawn From 1 - ") +
           decimalText(checkedSub(randomBound, 1)) + " inclusive";
}

}  // namespace zellupo
