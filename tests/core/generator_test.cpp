/*
 * Checks the random number generator against known numbers: its successive states, the scaling of
 * a state to a result, and the state a clock reading gives. Chosen states come from
 * seededGenerator, which itself goes through reseedFromClock, so the scaling test relies on the
 * reseed too. Only the last test reads the real clock, so it checks ranges, not values.
 */
#include "core/generator.h"

#include <gtest/gtest.h>

#include "seeded_generator.h"

namespace zellupo {
namespace {

TEST(Generator, StepsFromStateZeroAsTheLinearCongruentialFormulaSays) {
    Generator generator;
    const std::uint32_t states[] = {1u,         134775814u,  3698175007u,
                                    870078620u, 1172187917u, 2884733762u};
    const std::int32_t values[] = {0, 1, 42, 9, 13, 32};
    // Each state is the one before times 134775813 plus 1, modulo 2^32, and the result is state *
    // bound / 2^32 rounded down: 134775814 * 49 / 2^32 is about 1.54, giving 1.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(generator.randomBelow(49), values[i]) << "step " << i;
        EXPECT_EQ(generator.state(), states[i]) << "step " << i;
    }
}

TEST(Generator, ResultSpansZeroToBoundMinusOneAtTheExtremeStates) {
    Generator toZero = seededGenerator(0x26B05733u);  // the next state is 0
    EXPECT_EQ(toZero.randomBelow(100), 0);
    EXPECT_EQ(toZero.state(), 0u);
    Generator toAllOnes = seededGenerator(0x4D60AE66u);  // the next state is 0xFFFFFFFF
    EXPECT_EQ(toAllOnes.randomBelow(100), 99);
    EXPECT_EQ(toAllOnes.state(), 0xFFFFFFFFu);
}

TEST(Generator, ReseedTakesMillisecondsSinceMidnightFromTheClock) {
    struct Case {
        TimeOfDay time;
        std::uint32_t state;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0u},
        {{0, 0, 1, 5}, 1005u},
        {{12, 34, 56, 789}, 45296789u},
        {{23, 59, 59, 999}, 86399999u},
    };
    for (const auto& c : cases) {
        TimeOfDay time{0, 0, 0, 77};
        // The clock holds `time` by reference, so the assignment below reaches the second reseed.
        Generator generator([&time] { return time; });
        generator.reseedFromClock();
        time = c.time;  // a reseed replaces the state the generator had
        generator.reseedFromClock();
        EXPECT_EQ(generator.state(), c.state);
    }
}

TEST(Generator, SystemClockGivesATimeOfDay) {
    const TimeOfDay now = utcTimeOfDay();
    EXPECT_TRUE(now.hour >= 0 && now.hour < 24 && now.minute >= 0 && now.minute < 60 &&
                now.second >= 0 && now.second < 60 && now.millisecond >= 0 &&
                now.millisecond < 1000);
}

}  // namespace
}  // namespace zellupo
