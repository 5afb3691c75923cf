/*
 * Runs layoutPages over a table of texts and page sizes and compares the complete result: which
 * piece of text lands on which page, and at what height. A made-up measuring function replaces a
 * real font, so the expected positions can be worked out by hand. The cases cover wrapping, blank
 * lines and page breaks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "printing/text_printer.h"

namespace zellupo {
namespace {

// Every character is 10 pixels wide; the font is 10 pixels high, so a printed line is 12.
int tenPerCharacter(std::string_view text) {
    // Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx.
    // "\xC3\xA4" is two bytes but one character, so it measures 10 pixels, not 20.
    return 10 * static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
           }));
}

struct LayoutCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<std::string> lines;
    int pageWidth;
    int pageHeight;
    // One list per page, each entry a line's top and its text; tops start again from 0 on a new
    // page. Blank lines have no entry but move what follows: in "a", "", "", "b" the last top is
    // 12 + 10 + 10 = 32.
    std::vector<PrintedPage> pages;
};

class PrintLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PrintLayout, PlacesEveryPrintedLine) {
    const LayoutCase& c = GetParam();
    // The 10 after the page size is the font height, which must agree with the line step of 12
    // used in the expected tops.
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

}  // namespace
}  // namespace zellupo
