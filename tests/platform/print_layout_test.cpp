/*
 * Checks how layoutPages spreads text lines over pages, against a made-up font whose widths can be
 * worked out by hand. A table of cases compares the complete pages, each printed piece with its y
 * position, through one parameterised test. A second test wraps the same measuring function in one
 * that records its calls, so that it checks how often text is measured as well as where it lands.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text_printer.h"

namespace zellupo {
namespace {

// Every character is 10 pixels wide; the font is 10 pixels high, so a printed line is 12.
int tenPerCharacter(std::string_view text) {
    // Counts the bytes that do not continue a UTF-8 character: of "\xC3\xA4" only 0xC3 counts, so
    // two bytes measure 10 pixels.
    return 10 * static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
           }));
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> lines;
    int pageWidth;
    int pageHeight;
    // What is expected: for each page its pieces in order, each with its y from the top of that
    // page, so y starts at 0 again after a page break.
    std::vector<PrintedPage> pages;
};

class PrintLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PrintLayout, PlacesEveryPrintedLine) {
    const LayoutCase& c = GetParam();
    // The 10 is the font height all cases share; the y values in the table depend on it.
    EXPECT_EQ(layoutPages(c.lines, tenPerCharacter, {c.pageWidth, c.pageHeight, 10}), c.pages);
}

// With a page height of 50 a page holds three printed lines: after the third, y = 36 is
// more than 50 - 2 * 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLayout,
    ::testing::Values(
        LayoutCase{"ShortLinesFollowOneAnother",
                   {"6/49 : [05]", "ab"},
                   200,
                   1000,
                   {{{0, "6/49 : [05]"}, {12, "ab"}}}},
        LayoutCase{"LineThatJustFitsStaysWhole",
                   {"abcdefghij", "k"},
                   100,
                   1000,
                   {{{0, "abcdefghij"}, {12, "k"}}}},
        LayoutCase{"OverLongLineContinuesCutAtAnyCharacter",
                   {"Total Draw Results : 12 draws", "x"},
                   100,
                   1000,
                   {{{0, "Total Draw"}, {12, " Results :"}, {24, " 12 draws"}, {36, "x"}}}},
        LayoutCase{"CutsBetweenCharactersNotBytes",
                   {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},
                   30,
                   1000,
                   {{{0, "\xC3\xA4\xC3\xA4\xC3\xA4"}, {12, "\xC3\xA4"}}}},
        LayoutCase{
            "CharacterWiderThanThePageStillPrints", {"ab"}, 5, 1000, {{{0, "a"}, {12, "b"}}}},
        LayoutCase{"EmptyLineAdvancesByTheFontHeight",
                   {"a", "", "", "b"},
                   100,
                   1000,
                   {{{0, "a"}, {32, "b"}}}},
        LayoutCase{"PageEndsWhenTheNextLineWouldPassTheLimit",
                   {"1", "2", "3", "4"},
                   100,
                   50,
                   {{{0, "1"}, {12, "2"}, {24, "3"}}, {{0, "4"}}}},
        LayoutCase{"EmptyLineTestsAgainstTheFullHeight",
                   {"1", "2", "", "3", "4"},
                   100,
                   50,
                   {{{0, "1"}, {12, "2"}, {34, "3"}}, {{0, "4"}}}},
        LayoutCase{"WrappedLineGoesOnOnTheNextPage",
                   {"abcdefghijklmnopqrstuvwxyz0123456789"},
                   100,
                   50,
                   {{{0, "abcdefghij"}, {12, "klmnopqrst"}, {24, "uvwxyz0123"}}, {{0, "456789"}}}},
        LayoutCase{"LastLineThatFillsThePageLeavesNoBlankSheet",
                   {"1", "2", "3"},
                   100,
                   50,
                   {{{0, "1"}, {12, "2"}, {24, "3"}}}},
        LayoutCase{"NoLinesIsOneEmptyPage", {}, 100, 50, {{}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines that fit the page are measured once each, whole; only a line wider than the page is
// searched for its break, in few measurements.
TEST(PrintLayoutMeasuring, MeasuresEachLineThatFitsOnceAndSearchesOnlyWiderOnes) {
    // Keeps own copies of the texts, since a view handed to the measuring function need not
    // outlive the call.
    std::vector<std::string> measured;
    const auto counting = [&measured](std::string_view text) {
        measured.emplace_back(text);
        return tenPerCharacter(text);
    };
    const std::vector<std::string> fitting = {"Zellupo  Ver  2.21  By  Orrelby",
                                              "6/49 : [05] - [12] - [23] - [31] - [40] - [47]", "",
                                              "x"};
    (void)layoutPages(fitting, counting, {1000, 100000, 10});
    // fitting[2] is missing because an empty line moves y on without being measured.
    EXPECT_EQ(measured, (std::vector<std::string>{fitting[0], fitting[1], fitting[3]}));

    // Drops the calls of the first part, so that front() below is the first measurement of the
    // wide line.
    measured.clear();
    // 1000 characters are 10000 pixels; on a page 5000 wide the break falls after 500, which gives
    // two pieces.
    const std::string wide(1000, 'a');
    EXPECT_EQ(layoutPages({wide}, counting, {5000, 100000, 10}).front().size(), 2u);
    // The whole line, then a binary search over its 1000 characters, then the rest whole.
    EXPECT_LE(measured.size(), 1u + 11u + 1u);
    EXPECT_EQ(measured.front(), wide);
    // The remaining 500 characters are exactly 5000 pixels wide, so they fit and need no search of
    // their own.
    EXPECT_EQ(measured.back(), std::string(500, 'a'));
}

}  // namespace
}  // namespace zellupo
