/*
 * Checks makeDraw, which fills a session's seven pick slots and their texts from its settings and
 * a generator, and the functions that turn a session into captions and result lines. Seeded
 * generators make draws repeatable, so picks and the generator's final state can be compared
 * exactly, both with a table of known draws and with a plain reference loop. Where exact values
 * are not known, expectWellFormed checks the rules that a finished draw keeps. Tests set the pick
 * count and bound before drawing.
 */
#include "core/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "seeded_generator.h"

namespace zellupo {
namespace {

using Favourites = std::array<std::int32_t, 6>;

// The bound is exclusive, so 50 means numbers up to 49. A favourite of 0 means none at that
// position; position k is taken from array index k - 1.
DrawSession sessionOf(std::int32_t pickCount, std::int32_t randomBound, bool useFavourites = false,
                      Favourites favourites = {}) {
    DrawSession s;
    s.pickCount = pickCount;
    s.randomBound = randomBound;
    s.useFavourites = useFavourites;
    for (int k = 1; k <= 6; ++k) s.favourites[k] = favourites[k - 1];
    return s;
}

// Copies all seven slots, unused ones included, so comparing two lists also checks the zeros after
// the last pick.
std::vector<std::int32_t> picksOf(const DrawSession& s) {
    std::vector<std::int32_t> picks;
    for (int k = 1; k <= 7; ++k) picks.push_back(s.picks[k]);
    return picks;
}

// The draw exactly as first described, without the rules for repeated favourites: it
// loops for ever on those, so it gives up (nullopt) after a generous number of steps.
struct ReferenceResult {
    std::vector<std::int32_t> picks;
    std::uint32_t state;
};
std::optional<ReferenceResult> referenceDraw(const DrawSession& session, std::uint32_t state) {
    Generator generator = seededGenerator(state);
    // Eight entries let positions 1 to 7 be used directly as indexes; entry 0 is dropped at the
    // end.
    std::vector<std::int32_t> picks(8, 0);
    int steps = 0;
    for (int position = 1; position <= session.pickCount;) {
        // A favourite equal to an earlier pick is rejected and then offered again at the same
        // position without end; this limit breaks that loop.
        if (++steps > 100000) return std::nullopt;
        // The generator steps even when a favourite is about to replace the number, so the final
        // state depends on how many candidates were tried.
        std::int32_t candidate = generator.randomBelow(session.randomBound);
        if (session.useFavourites && position <= 6 && session.favourites[position] >= 1) {
            candidate = session.favourites[position];
        }
        // Looks at every position, filled or not. Unfilled ones hold 0, so they can match only a
        // candidate that is already 0 and about to be rejected.
        for (int j = 1; j <= session.pickCount; ++j) {
            if (picks[j] == candidate) candidate = 0;
        }
        picks[position] = candidate;
        if (candidate != 0) ++position;
    }
    picks.erase(picks.begin());
    // Only the drawn part is sorted, or the zeros would move to the front. With favourites 5 and
    // 12 at positions 1 and 3 and a random 24 between them, 5, 24, 12 becomes 5, 12, 24 and four
    // zeros follow.
    std::sort(picks.begin(), picks.begin() + session.pickCount);
    return ReferenceResult{picks, generator.state()};
}

// Strictly rising picks from 1 upwards are sorted and distinct at once. No upper limit is checked,
// because a favourite may exceed the highest number.
void expectWellFormed(const DrawSession& s) {
    for (int k = 1; k <= s.pickCount; ++k) {
        EXPECT_GE(s.picks[k], 1);
        if (k > 1) {
            EXPECT_LT(s.picks[k - 1], s.picks[k]);
        }
    }
    for (int k = s.pickCount + 1; k <= 7; ++k) EXPECT_EQ(s.picks[k], 0);
    // Covers the unused slots too, whose text has to be "00".
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(s.pickTexts[k], twoDigitText(s.picks[k]));
}

TEST(PickText, HasTwoDigits) {
    EXPECT_EQ(twoDigitText(0), "00");
    EXPECT_EQ(twoDigitText(7), "07");
    EXPECT_EQ(twoDigitText(10), "10");
    EXPECT_EQ(twoDigitText(99), "99");
}

struct KnownDraw {
    std::int32_t pickCount;
    std::int32_t randomBound;
    bool useFavourites;
    Favourites favourites;
    std::uint32_t seed;
    // All seven slots, with zeros after the last pick.
    std::vector<std::int32_t> picks;
    std::uint32_t stateAfter;  // one generator step per candidate, rejected ones included
    std::string line;
};

class KnownDraws : public ::testing::TestWithParam<KnownDraw> {};

TEST_P(KnownDraws, GiveExactlyThesePicksStepsAndLine) {
    const KnownDraw& c = GetParam();
    DrawSession s = sessionOf(c.pickCount, c.randomBound, c.useFavourites, c.favourites);
    Generator generator = seededGenerator(c.seed);
    makeDraw(s, generator);
    EXPECT_EQ(picksOf(s), c.picks);
    // Equal picks alone could hide an extra or missing generator step, which would change the
    // draws that follow.
    EXPECT_EQ(generator.state(), c.stateAfter);
    EXPECT_EQ(makeResultLine(s), c.line);
    expectWellFormed(s);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownDraws,
    ::testing::Values(
        KnownDraw{6,
                  50,
                  false,
                  {},
                  12345,
                  {3, 14, 17, 19, 27, 31, 0},
                  1467157059u,
                  "6/49 : [03] - [14] - [17] - [19] - [27] - [31]"},
        // Seven of ten: nine candidates, two of them repeats.
        KnownDraw{7,
                  11,
                  false,
                  {},
                  86399999,
                  {1, 2, 3, 6, 7, 9, 10},
                  2723896820u,
                  "7/10 : [01] - [02] - [03] - [06] - [07] - [09] - [10]"},
        // The first candidate is 0, which is never kept: two steps for one number.
        KnownDraw{1, 100, false, {}, 0, {3, 0, 0, 0, 0, 0, 0}, 134775814u, "1/99 : [03]"},
        // Favourites replace the candidate at their position, which still takes its step.
        KnownDraw{3,
                  50,
                  true,
                  {5, 0, 12, 0, 0, 0},
                  4242,
                  {5, 12, 24, 0, 0, 0, 0},
                  2756959081u,
                  "3/49 : [05] - [12] - [24]"},
        // A favourite above the highest number is drawn as it is.
        KnownDraw{6,
                  50,
                  true,
                  {75, 0, 0, 0, 0, 0},
                  777,
                  {4, 11, 20, 34, 42, 75, 0},
                  1800831891u,
                  "6/49 : [04] - [11] - [20] - [34] - [42] - [75]"}));

TEST(MakeDraw, MatchesTheOriginalAlgorithmWhereverThatOneEnds) {
    // Many sessions, favourites included, compared pick for pick and step for step.
    Generator dice = seededGenerator(2024);
    // Counts the rounds in which the reference finished, so the test cannot pass merely because it
    // kept giving up.
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::int32_t pickCount = 1 + dice.randomBelow(7);
        // Gives bounds from 11 to 100, so at least the numbers 1 to 10 are available, more than
        // the seven a draw can need.
        const std::int32_t randomBound = 11 + dice.randomBelow(90);
        const bool useFavourites = dice.randomBelow(3) != 0;
        Favourites favourites{};
        // About one position in four gets a favourite, few enough that most rounds have no repeat
        // to stop the reference.
        for (auto& f : favourites) f = dice.randomBelow(4) == 0 ? dice.randomBelow(100) : 0;
        const std::uint32_t seed = static_cast<std::uint32_t>(dice.randomBelow(86400000));

        DrawSession s = sessionOf(pickCount, randomBound, useFavourites, favourites);
        Generator generator = seededGenerator(seed);
        makeDraw(s, generator);
        expectWellFormed(s);

        // The session has been drawn already, but the reference reads only its settings and begins
        // again from the same seed.
        if (auto expected = referenceDraw(s, seed)) {
            ASSERT_EQ(picksOf(s), expected->picks) << "round " << round;
            ASSERT_EQ(generator.state(), expected->state) << "round " << round;
            ++compared;
        }
    }
    EXPECT_GT(compared, 15000);
}

TEST(MakeDraw, FavouritesTakePartOnlyWhenOnAndOnlyUpToPickCount) {
    // Favourites sit at positions 3 to 6 only, so a draw of two numbers never reaches them.
    const Favourites favourites{0, 0, 7, 8, 9, 10};
    for (std::uint32_t seed : {1u, 99u, 5000u}) {
        DrawSession plain = sessionOf(2, 50);
        DrawSession lateFavourites = sessionOf(2, 50, true, favourites);
        DrawSession switchedOff = sessionOf(6, 50, false, {1, 2, 3, 4, 5, 6});
        DrawSession plainSix = sessionOf(6, 50);
        for (DrawSession* s : {&plain, &lateFavourites, &switchedOff, &plainSix}) {
            // Every session starts from the same seed, so any difference in the picks must come
            // from the favourites.
            Generator generator = seededGenerator(seed);
            makeDraw(*s, generator);
        }
        EXPECT_EQ(picksOf(lateFavourites), picksOf(plain));
        EXPECT_EQ(picksOf(switchedOff), picksOf(plainSix));
    }
}

TEST(MakeDraw, SeventhNumberIsAlwaysRandom) {
    // The six favourites use up 1 to 6, which leaves 7 to 10 for the random seventh. After
    // sorting, it is the largest and so stands in slot 7.
    DrawSession s = sessionOf(7, 11, true, {1, 2, 3, 4, 5, 6});
    std::set<std::int32_t> sevenths;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        Generator generator = seededGenerator(seed * 7919u);
        makeDraw(s, generator);
        expectWellFormed(s);
        EXPECT_EQ(s.picks[7] >= 7, true);
        sevenths.insert(s.picks[7]);
    }
    // Equality demands that all four remaining numbers turn up within the 200 seeds, not just that
    // nothing else does.
    EXPECT_EQ(sevenths, (std::set<std::int32_t>{7, 8, 9, 10}));
}

TEST(MakeDraw, RepeatedFavouritesStillGivePickCountDistinctNumbers) {
    struct Case {
        std::int32_t pickCount;
        std::int32_t randomBound;
        Favourites favourites;
        std::vector<std::int32_t> mustHold;
    };
    // A repeated favourite counts once and random numbers fill the gap: 10, 9, 8 given twice for
    // six picks yields those three and three others from 1 to 7.
    const Case cases[] = {
        {6, 50, {5, 5, 5, 5, 5, 5}, {5}},  // every favourite the same
        {3, 11, {9, 0, 9, 0, 0, 0}, {9}},  // a repeat with a gap between
        {6, 11, {10, 9, 8, 10, 9, 8}, {8, 9, 10}}, {7, 11, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {2, 11, {0, 3, 0, 0, 0, 0}, {3}},  // random numbers keep off a favourite to come
    };
    for (const auto& c : cases) {
        DrawSession s = sessionOf(c.pickCount, c.randomBound, true, c.favourites);
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            // The unsigned product wraps round at 32 bits, which is well defined and scatters the
            // seeds over the whole range.
            Generator generator = seededGenerator(seed * 2654435761u);
            makeDraw(s, generator);
            expectWellFormed(s);
            const auto picks = picksOf(s);
            for (std::int32_t wanted : c.mustHold) {
                // Searches all slots, since sorting may have moved a favourite away from its own
                // position.
                EXPECT_NE(std::find(picks.begin(), picks.end(), wanted), picks.end())
                    << wanted << " missing, seed " << seed;
            }
        }
    }
}

TEST(MakeDraw, DrawsFromOneToHighestOnly) {
    DrawSession s = sessionOf(7, 100);
    std::set<std::int32_t> seen;
    Generator generator;
    for (int i = 0; i < 3000; ++i) {
        makeDraw(s, generator);
        for (int k = 1; k <= 7; ++k) seen.insert(s.picks[k]);
    }
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 99);
    // Together with the lowest and highest values above, 99 distinct numbers mean that none from 1
    // to 99 is left out. The 21,000 picks make a chance gap negligible.
    EXPECT_EQ(seen.size(), 99u);
}

TEST(MakeDraw, LaterDrawOverwritesAllSevenSlots) {
    DrawSession s = sessionOf(7, 50);
    Generator generator;
    makeDraw(s, generator);
    // The first draw filled all seven slots, so slots 4 to 7 hold old picks that the shorter draw
    // has to clear.
    s.pickCount = 3;
    makeDraw(s, generator);
    expectWellFormed(s);
    for (int k = 4; k <= 7; ++k) EXPECT_EQ(s.pickTexts[k], "00");
}

TEST(MakeDraw, RaisesRangeCheckErrorForAPickCountOutsideOneToSeven) {
    // 0 and 8 are the nearest values outside the permitted range.
    for (std::int32_t pickCount : {0, 8, -1, 9}) {
        DrawSession s = sessionOf(pickCount, 50);
        Generator generator;
        try {
            makeDraw(s, generator);
            ADD_FAILURE() << "no error for " << pickCount;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Range check error") << pickCount;
        }
    }
}

TEST(ResultLine, HasOneBracketPairPerPick) {
    DrawSession s = sessionOf(1, 100);
    // Only the text is set, not the number, so the line must be built from the texts, with the
    // bound of 100 shown as 99.
    s.pickTexts[1] = "42";
    EXPECT_EQ(makeResultLine(s), "1/99 : [42]");
    s = sessionOf(6, 50);
    const char* texts[] = {"03", "11", "17", "25", "38", "44"};
    for (int k = 1; k <= 6; ++k) s.pickTexts[k] = texts[k - 1];
    EXPECT_EQ(makeResultLine(s), "6/49 : [03] - [11] - [17] - [25] - [38] - [44]");
}

TEST(SelectionCaption, NamesTheCountAndTheHighestNumber) {
    EXPECT_EQ(selectionCaption(6, 50), "6 Numbers Drawn From 1 - 49 inclusive");
    EXPECT_EQ(selectionCaption(1, 31), "1 Number Drawn From 1 - 30 inclusive");
    EXPECT_EQ(selectionCaption(0, 11), "0 Numbers Drawn From 1 - 10 inclusive");
    EXPECT_EQ(selectionCaption(-3, 500), "-3 Numbers Drawn From 1 - 499 inclusive");
    // The caption shows the bound minus one, and the smallest 32-bit value has nothing below it,
    // so an error is raised instead of a wrapped number.
    EXPECT_THROW((void)selectionCaption(6, INT32_MIN), Error);
}

}  // namespace
}  // namespace zellupo
