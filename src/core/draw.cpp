/*
 * Fills a session's picks one position at a time, then sorts them and writes their texts. A pick
 * of 0 marks an empty position and a candidate of 0 a rejected one, for which the same position is
 * tried again. makeResultLine reads the texts, so it needs a makeDraw before it.
 */
#include "core/draw.h"

#include <algorithm>
#include <utility>

namespace zellupo {
namespace {

bool favouritesApply(const DrawSession& s, std::int32_t position) {
    // The position is tested before the array is read: a seventh pick has no favourite, and
    // favourites[7] would raise the range error.
    return s.useFavourites && position <= kFavouriteCount && s.favourites[position] >= 1;
}

bool isPlaced(const DrawSession& s, std::int32_t value) {
    for (std::int32_t j = 1; j <= s.pickCount; ++j) {
        if (s.picks[j] == value) return true;
    }
    return false;
}

// Whether a favourite of a later position of this draw holds this value.
bool isFavouriteToCome(const DrawSession& s, std::int32_t position, std::int32_t value) {
    const std::int32_t last = std::min(kFavouriteCount, s.pickCount);
    for (std::int32_t p = position + 1; p <= last; ++p) {
        if (favouritesApply(s, p) && s.favourites[p] == value) return true;
    }
    return false;
}

}  // namespace

void makeDraw(DrawSession& s, Generator& generator) {
    for (std::int32_t k = 1; k <= kMaxPicks; ++k) {
        s.picks[k] = 0;
        s.pickTexts[k] = "00";
    }

    std::int32_t position = 1;
    while (position <= s.pickCount) {
        // The generator steps even when a favourite then replaces the candidate.
        std::int32_t candidate = generator.randomBelow(s.randomBound);
        if (favouritesApply(s, position) && !isPlaced(s, s.favourites[position])) {
            candidate = s.favourites[position];
        } else if (isFavouriteToCome(s, position, candidate)) {
            candidate = 0;
        }
        // A repeat is turned into 0: with 5 already placed, a second 5 leaves position where it is
        // and the loop draws again.
        for (std::int32_t j = 1; j <= s.pickCount; ++j) {
            if (s.picks[j] == candidate) candidate = 0;
        }
        s.picks[position] = candidate;
        if (candidate != 0) ++position;
    }

    const std::int32_t lastPair = checkedSub(s.pickCount, 1);
    // Bubble sort: passes repeat until one makes no swap. That last pass leaves the right texts,
    // since those written earlier may belong to numbers that moved afterwards.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::int32_t i = 1; i <= lastPair; ++i) {
            if (s.picks[i] > s.picks[i + 1]) {
                std::swap(s.picks[i], s.picks[i + 1]);
                swapped = true;
            }
            s.pickTexts[i] = twoDigitText(s.picks[i]);
        }
    }
    // The last pick starts no pair, so its text is written here. With a pickCount of 1 this is the
    // only text written; with 0 the index raises the range error.
    s.pickTexts[s.pickCount] = twoDigitText(s.picks[s.pickCount]);
}

std::string makeResultLine(const DrawSession& s) {
    std::string line = decimalText(s.pickCount) + "/" + decimalText(checkedSub(s.randomBound, 1)) +
                       " : [" + s.pickTexts[1];
    for (std::int32_t k = 2; k <= s.pickCount; ++k) line += "] - [" + s.pickTexts[k];
    return line + "]";
}

// randomBound is one past the highest number, so 6 and 50 give "6 Numbers Drawn From 1 - 49
// inclusive".
std::string selectionCaption(std::int32_t pickCount, std::int32_t randomBound) {
    return decimalText(pickCount) +
           (pickCount == 1 ? " Number Drawn From 1 - " : " Numbers Drawn From 1 - ") +
           decimalText(checkedSub(randomBound, 1)) + " inclusive";
}

}  // namespace zellupo
