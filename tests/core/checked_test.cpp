/*
 * Checks that the array and the 32-bit arithmetic accept values right up to their limits and raise
 * a named error one step beyond.
 */
#include "core/checked.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/error_of.h"

namespace zellupo {
namespace {

using test_support::errorOf;

TEST(CheckedArray, IndexesFromItsLowerBoundAndRefusesOthers) {
    CheckedArray<int, 1, 7> slots;
    slots[1] = 10;
    slots[7] = 70;
    EXPECT_EQ(slots[1], 10);
    EXPECT_EQ(slots[7], 70);
    // 0 and 8 lie just outside the bounds; INT_MIN minus the lower bound would itself overflow an
    // int.
    for (int index : {0, 8, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(errorOf([&] { (void)slots[index]; }), "Range check error") << index;
    }
}

TEST(CheckedArithmetic, RaisesIntegerOverflowOutsideThirtyTwoBits) {
    EXPECT_EQ(checkedAdd(INT_MAX - 1, 1), INT_MAX);
    EXPECT_EQ(checkedSub(INT_MIN + 1, 1), INT_MIN);
    EXPECT_EQ(errorOf([] { (void)checkedAdd(INT_MAX, 1); }), "Integer overflow");
    EXPECT_EQ(errorOf([] { (void)checkedSub(INT_MIN, 1); }), "Integer overflow");
}

}  // namespace
}  // namespace zellupo
