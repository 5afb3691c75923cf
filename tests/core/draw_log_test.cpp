#include "core/draw_log.h"

#include <gtest/gtest.h>

namespace zellupo {
namespace {

const std::string kTitle = "Zellupo  Ver  2.21  By  Orrelby";
const std::string kRule(37, '=');

TEST(DrawLog, StartsWithTheInitialHeaderBlock) {
    const DrawLog log;
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               kTitle, kRule, "Total Draw Results :", "Generated On :", kRule}));
}

TEST(DrawLog, TextFormEndsEveryLineWithCrLf) {
    DrawLog log;
    log.appendLine("6/49 : [05] - [12] - [23] - [31] - [40] - [47]");
    log.appendLine("6/49 : [02] - [09] - [17] - [26] - [38] - [44]");
    // The totals are given after the results were appended, yet land in the header above them. The
    // count is the caller's number.
    log.refreshTotals(2, "12/31/97", "11:58:07 PM");
    EXPECT_EQ(log.text(),
              "Zellupo  Ver  2.21  By  Orrelby\r\n"
              "=====================================\r\n"
              "Total Draw Results : 2 draws\r\n"
              "Generated On : 12/31/97 At 11:58:07 PM\r\n"
              "=====================================\r\n"
              "6/49 : [05] - [12] - [23] - [31] - [40] - [47]\r\n"
              "6/49 : [02] - [09] - [17] - [26] - [38] - [44]\r\n");
}

// 11 shows that a final digit 1 is not enough for the singular, and -1 takes the plural as well.
TEST(DrawLog, TotalsSayDrawForExactlyOne) {
    const std::pair<std::int32_t, const char*> cases[] = {{0, "Total Draw Results : 0 draws"},
                                                          {1, "Total Draw Results : 1 draw"},
                                                          {2, "Total Draw Results : 2 draws"},
                                                          {-1, "Total Draw Results : -1 draws"},
                                                          {11, "Total Draw Results : 11 draws"}};
    for (const auto& [count, text] : cases) {
        DrawLog log;
        log.refreshTotals(count, "d", "t");
        EXPECT_EQ(log.line(2), text);
        EXPECT_EQ(log.line(3), "Generated On : d At t");
    }
}

TEST(DrawLog, RefreshingTwiceRebuildsTheSameTwoLinesInPlace) {
    DrawLog log;
    log.appendLine("1/99 : [42]");
    log.refreshTotals(1, "1/2/03", "04:05:06");
    log.refreshTotals(1, "1/2/03", "04:05:07");
    // Five header lines and one result: the second refresh replaced its lines instead of adding
    // two more.
    EXPECT_EQ(log.count(), 6);
    EXPECT_EQ(log.line(2), "Total Draw Results : 1 draw");
    EXPECT_EQ(log.line(3), "Generated On : 1/2/03 At 04:05:07");
    EXPECT_EQ(log.line(5), "1/99 : [42]");
}

TEST(DrawLog, ResetLeavesTheClearedHeaderAndTheNextRefreshReplacesIt) {
    DrawLog log;
    for (int i = 0; i < 3; ++i) log.appendLine("2/10 : [01] - [02]");
    // Drops the three results and leaves the five header lines, so the next append lands at index
    // 5 again.
    log.reset();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{kTitle, kRule, "Total Draw Results : Cleared",
                                                     "Generated On : Cleared", kRule}));
    log.appendLine("2/10 : [03] - [04]");
    log.refreshTotals(1, "d", "t");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{kTitle, kRule, "Total Draw Results : 1 draw",
                                        "Generated On : d At t", kRule, "2/10 : [03] - [04]"}));
}

}  // namespace
}  // namespace zellupo
