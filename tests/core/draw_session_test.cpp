// The session's changes, each with its rule: the counters, the selection and the favourites.
#include "core/draw_session.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "support/error_of.h"

namespace zellupo {
namespace {

using test_support::errorOf;

TEST(DrawSession, CountsDrawsUntilTheLogIsClearedAndTheRunUntilItStartsAgain) {
    DrawSession session;
    // Leftovers of an earlier run, there to show that startRun resets both counters and the
    // favourites switch.
    session.drawNumber = 4;
    session.totalDraws = 9;
    session.useFavourites = true;
    session.startRun();
    EXPECT_EQ(session.drawNumber, 0);
    EXPECT_EQ(session.totalDraws, 0);
    EXPECT_FALSE(session.useFavourites);
    session.countDraw();
    session.countDraw();
    // Falls between the second and third draw, so the draw number ends at 1 while the run's total
    // still reaches 3.
    session.clearDrawCount();
    session.countDraw();
    EXPECT_EQ(session.drawNumber, 1);
    EXPECT_EQ(session.totalDraws, 3);

    // A counter at its limit stops the draw with the arithmetic's error, the first one first.
    session.drawNumber = INT_MAX;
    EXPECT_EQ(errorOf([&] { session.countDraw(); }), "Integer overflow");
    // The draw number overflows before the total is touched, so the total keeps its 3.
    EXPECT_EQ(session.totalDraws, 3);
}

TEST(DrawSession, TheHighestNumberIsOneBelowTheBound) {
    DrawSession session;
    session.setPickCount(6);
    session.setHighestNumber(49);
    EXPECT_EQ(session.pickCount, 6);
    // The bound is exclusive: 49 is stored as 50. INT_MAX has no successor in 32 bits, hence the
    // error below.
    EXPECT_EQ(session.randomBound, 50);
    EXPECT_EQ(errorOf([&] { session.setHighestNumber(INT_MAX); }), "Integer overflow");
}

TEST(DrawSession, FavouritesAreOnExactlyWhenAnyIsSet) {
    const struct {
        std::array<std::int32_t, kFavouriteCount> favourites;
        bool on;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, false},
        {{0, 0, 0, 0, 0, 7}, true},
        {{42, 0, 0, 0, 0, 0}, true},
        {{5, 5, 5, 5, 5, 5}, true},
    };
    for (const auto& c : cases) {
        DrawSession session;
        // Starts from the opposite of the expected answer, so a call that left the switch alone
        // would fail.
        session.useFavourites = !c.on;
        // Favourites are numbered from 1, the table's array from 0.
        for (int k = 1; k <= kFavouriteCount; ++k) session.setFavourite(k, c.favourites[k - 1]);
        EXPECT_EQ(session.useFavouritesIfAny(), c.on);
        EXPECT_EQ(session.useFavourites, c.on);
        session.clearFavourites();
        EXPECT_FALSE(session.useFavourites);
        for (int k = 1; k <= kFavouriteCount; ++k) EXPECT_EQ(session.favourites[k], 0);
    }
}

}  // namespace
}  // namespace zellupo
