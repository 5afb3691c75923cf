/*
 * Changes the shared session's counters, bound and favourites, using checked arithmetic so that a
 * counter at its limit raises an error instead of wrapping.
 */
#include "core/draw_session.h"

namespace zellupo {

void DrawSession::startRun() {
    useFavourites = false;
    drawNumber = 0;
    totalDraws = 0;
}

void DrawSession::setHighestNumber(std::int32_t highest) {
    // The generator's bound is exclusive: a highest number of 49 is stored as 50, which yields 0
    // to 49, and the draw rejects the 0.
    randomBound = checkedAdd(highest, 1);
}

void DrawSession::countDraw() {
    drawNumber = checkedAdd(drawNumber, 1);
    totalDraws = checkedAdd(totalDraws, 1);
}

// setFavourite does not touch the flag, so it is worked out afresh here and this must be called
// after the favourites change.
bool DrawSession::useFavouritesIfAny() {
    useFavourites = false;
    for (int k = 1; k <= kFavouriteCount; ++k) useFavourites = useFavourites || favourites[k] != 0;
    return useFavourites;
}

void DrawSession::clearFavourites() {
    useFavourites = false;
    for (int k = 1; k <= kFavouriteCount; ++k) favourites[k] = 0;
}

DrawSession& processSession() {
    static DrawSession session;
    return session;
}

}  // namespace zellupo
