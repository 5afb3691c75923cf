// The INI text and the integer conversion of the profile functions, as pure functions.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "storage/profile.h"
#include "support/one_key.h"

namespace zellupo {
namespace {

using test_support::findProfileValue;
using test_support::profileText;
using test_support::withProfileValue;

// The bytes of a text saved as UTF-16 with its byte-order mark, little or big endian.
std::string utf16(std::u16string_view text, bool bigEndian, bool mark = true) {
    std::string bytes;
    // The mark is put in front as an ordinary code unit, so the loop writes it in the same byte
    // order as the text: FF FE for little endian, FE FF for big endian. The view is copied into a
    // string because it can't be joined to a literal directly.
    for (const char16_t unit : (mark ? u"\uFEFF" : u"") + std::u16string(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // Units are split one by one and never checked for pairing. '[' (U+005B) becomes 5B 00 or
        // 00 5B, U+1F600 goes out as its two surrogates D83D and DE00, and a lone surrogate passes
        // unchanged, which the write table relies on for its text that is not well formed.
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}
// Always with the mark, since the third argument keeps its default. The read case without a mark
// has to call utf16 itself.
std::string le(std::u16string_view text) {
    return utf16(text, false);
}
std::string be(std::u16string_view text) {
    return utf16(text, true);
}

// An empty expected means that the whole text is refused, which is not the same as a conversion to
// 0.
struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> expected;
};

// A sign goes with decimal digits only, and leading spaces may stand before decimal or $ but not
// before 0x. Hexadecimal covers 32 bits and wraps into the signed range, so $FFFFFFFF is -1 while
// decimal 2147483648 is refused. Leading zeros do not use up that width: $000000001 and $100000000
// both have nine digits, but only the second is too large. A tab in front or a space behind
// refuses the text.
TEST(ProfileInteger, ConvertsAsReadIntegerDoes) {
    const IntegerCase cases[] = {
        {"7", 7},
        {"0x7", 7},
        {"0X1f", 31},
        {"$32", 50},
        {"$ff", 255},
        {"+4", 4},
        {"-0", 0},
        {"007", 7},
        {" 12", 12},
        {"   -3", -3},
        {"  $1F", 31},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$FFFFFFFF", -1},
        {"$80000000", INT_MIN},
        {"$7fffffff", INT_MAX},
        {"$000000001", 1},
        {"0x0000000FF", 255},
        {"-0x5", std::nullopt},
        {"$", std::nullopt},
        {"4a", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"12 ", std::nullopt},
        {"- 3", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"-$5", std::nullopt},
        {"$-5", std::nullopt},
        {"\t12", std::nullopt},
        {"0x", std::nullopt},
        {"0x-5", std::nullopt},
        {"0x 5", std::nullopt},
        {" 0x5", std::nullopt},
        {"1 2", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        // The quotes in the message make blanks visible, as in "12 " or the empty text.
        EXPECT_EQ(profileInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

// The file is a std::string because UTF-16 text holds zero bytes, at which a plain C string would
// end. In expected, nullopt means that no value was found, while "" means that the key is there
// with an empty value.
struct ReadCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

// The first section and the first key that match decide, even when they lead to nothing: a bare
// Pick line hides a later Pick=3, and a second [Options] is not looked into. A header needs its ]:
// "[Other" leaves Options open, so the Random=2 below it still belongs to Options. Blanks are
// trimmed before one pair of equal quotes is taken off, so = " 12" gives 12 with its leading
// space. CR, LF and CR LF each end a line.
TEST(ProfileText, ReadsAsWindowsReadsIni) {
    const ReadCase cases[] = {
        {"plain", "[Options]\r\nPick=6\r\n", "Options", "Pick", "6"},
        {"ASCII case ignored", "[OPTIONS]\nPICK=6", "options", "pick", "6"},
        {"only ASCII case", "[\xC3\x84]\nk=1", "\xC3\xA4", "k", std::nullopt},
        {"blanks trimmed", " \t[ Options ]\v\n\fPick \t=\v 6 \t", "Options", "Pick", "6"},
        {"inner blanks kept", "[Options]\nPick= a \t b ", "Options", "Pick", "a \t b"},
        {"double quotes", "[Options]\nPick=\"6\"", "Options", "Pick", "6"},
        {"single quotes", "[Options]\nPick='6'", "Options", "Pick", "6"},
        {"quotes after trim", "[Options]\nPick= \" 12\" ", "Options", "Pick", " 12"},
        {"one pair only", "[Options]\nPick=\"\"6\"\"", "Options", "Pick", "\"6\""},
        {"outer pair only", "[Options]\nPick=\"a\"b\"", "Options", "Pick", "a\"b"},
        {"unmatched quotes", "[Options]\nPick=\"6'", "Options", "Pick", "\"6'"},
        {"lone quote", "[Options]\nPick=\"", "Options", "Pick", "\""},
        {"empty quotes", "[Options]\nPick=''", "Options", "Pick", ""},
        {"empty value", "[Options]\nPick=\nRandom=2", "Options", "Pick", ""},
        {"blank value", "[Options]\nPick= \t", "Options", "Pick", ""},
        {"first section wins", "[Options]\nRandom=1\n[Options]\nPick=2\n", "Options", "Pick",
         std::nullopt},
        {"first key wins", "[Options]\nPick=1\npick=2\n", "Options", "Pick", "1"},
        {"comment", "[Options]\n;Pick=1\nPick=2", "Options", "Pick", "2"},
        {"indented comment", "[Options]\n \t; Pick=1", "Options", "Pick", std::nullopt},
        {"hash is a key", "[Options]\n#Pick=1\n", "Options", "#Pick", "1"},
        {"text after value", "[Options]\nPick=6 ; six", "Options", "Pick", "6 ; six"},
        {"equals in value", "[Options]\nPick=a=b", "Options", "Pick", "a=b"},
        {"inner blank in key", "[Options]\nPi ck=1", "Options", "Pi ck", "1"},
        {"line without =", "[Options]\nPick\n", "Options", "Pick", std::nullopt},
        {"line without = hides", "[Options]\n Pick \nPick=3\n", "Options", "Pick", std::nullopt},
        {"line without = is another key", "[Options]\nPic\nPick=3\n", "Options", "Pick", "3"},
        {"header without ]", "[Options]\nPick=1\n[Other\nRandom=2\n", "Options", "Random", "2"},
        {"text after ]", "[Options] old\nPick=1", "Options", "Pick", "1"},
        {"last ] closes", "[Opt]ions]\nPick=1", "Opt]ions", "Pick", "1"},
        {"section ends at next", "[Options]\n[Other]\nPick=1", "Options", "Pick", std::nullopt},
        {"key before sections", "Pick=1\n[Options]\n", "Options", "Pick", std::nullopt},
        {"byte-order mark", "\xEF\xBB\xBF[Options]\nPick=1", "Options", "Pick", "1"},
        {"mark only at start", "\xEF\xBB\xBF\xEF\xBB\xBF[Options]\nPick=1", "Options", "Pick",
         std::nullopt},
        {"UTF-16LE", le(u"[Options]\r\nPick=6\r\n"), "Options", "Pick", "6"},
        {"UTF-16BE", be(u"; x\n[options]\r PICK = \"7\" "), "Options", "Pick", "7"},
        {"UTF-16 to UTF-8", le(u"[\u00C4]\nName=\u00E9\U0001F600"), "\xC3\x84", "Name",
         "\xC3\xA9\xF0\x9F\x98\x80"},
        {"UTF-16 without mark", utf16(u"[Options]\nPick=6\n", false, false), "Options", "Pick",
         std::nullopt},
        {"CR line ends", "[Options]\rPick=1\rRandom=2", "Options", "Random", "2"},
        {"mixed line ends", "[Options]\n\rPick=1\r\n\r\nRandom=2\r", "Options", "Random", "2"},
        {"no section", "", "Options", "Pick", std::nullopt},
        {"no key", "[Options]\r\n", "Options", "Pick", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(findProfileValue(c.file, c.section, c.key), c.expected) << c.what;
    }
}

// The limit holds for the default as well as for a value from the file. A key that is present but
// empty gives "", not the default.
TEST(ProfileText, GivesTheDefaultOrTheValueCutTo1023Characters) {
    const std::string longText(2000, 'x');
    const std::string file = "[Options]\nEmpty=\nLong=" + longText + "\n";
    EXPECT_EQ(profileText(file, "Options", "Empty", "default"), "");
    EXPECT_EQ(profileText(file, "Options", "Missing", "default"), "default");
    EXPECT_EQ(profileText(file, "Options", "Long", ""), std::string(1023, 'x'));
    EXPECT_EQ(profileText(file, "Options", "Missing", longText), std::string(1023, 'x'));
}

// The after text is compared byte for byte, so it also fixes the line ends, the mark and the
// encoding.
struct WriteCase {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

// Every line end becomes CR LF, even on lines that are otherwise untouched, and a last line
// without one gets it. The changed line is rebuilt from the file's spelling of the key and the new
// value: "  PICK = 3 ; three" turns into PICK=7, losing its indent and the text behind. A new key
// follows the section's last key line, or its header if there is none, so comments after that stay
// below it. In UTF-16, unpaired surrogates survive but an odd last byte is dropped.
TEST(ProfileText, WriteChangesOneLineAndKeepsTheRest) {
    const WriteCase cases[] = {
        {"new file", "", "Options", "Pick", "6", "[Options]\r\nPick=6\r\n"},
        {"in place", "[Options]\nPick=0x7\nRandom=50\n", "Options", "Pick", "7",
         "[Options]\r\nPick=7\r\nRandom=50\r\n"},
        {"file's spelling kept", "[options]\n  PICK = 3 ; three\n", "Options", "Pick", "7",
         "[options]\r\nPICK=7\r\n"},
        {"new key after last key", "[Options]\r\nPick=6\r\n; sizes\r\n\r\n[Sizes]\r\nA=2\r\n",
         "Options", "Random", "50",
         "[Options]\r\nPick=6\r\nRandom=50\r\n; sizes\r\n\r\n[Sizes]\r\nA=2\r\n"},
        {"new key after header", "[Options]\n; none yet\n[Other]\n", "Options", "Pick", "6",
         "[Options]\r\nPick=6\r\n; none yet\r\n[Other]\r\n"},
        {"new key at end of file", "[Options]\nPick=6", "Options", "Random", "50",
         "[Options]\r\nPick=6\r\nRandom=50\r\n"},
        {"new section after blank", "[Other]\nA=1", "Options", "Pick", "6",
         "[Other]\r\nA=1\r\n\r\n[Options]\r\nPick=6\r\n"},
        {"ends with blank already", "[Other]\nA=1\n\t\n", "Options", "Pick", "6",
         "[Other]\r\nA=1\r\n\t\r\n[Options]\r\nPick=6\r\n"},
        {"first section only", "[Options]\nA=1\n[options]\nPick=2\n", "Options", "Pick", "6",
         "[Options]\r\nA=1\r\nPick=6\r\n[options]\r\nPick=2\r\n"},
        {"first key only", "[Options]\nPick=1\nPick=2\n", "Options", "Pick", "6",
         "[Options]\r\nPick=6\r\nPick=2\r\n"},
        {"mark kept, CR LF", "\xEF\xBB\xBF; note\r[Options]\rPick=1", "Options", "Pick", "6",
         "\xEF\xBB\xBF; note\r\n[Options]\r\nPick=6\r\n"},
        {"other lines kept", "; top\n\n  \t\n# hash\n[Options]\ngarbage\nPick=1\n[x\n", "Options",
         "Pick", "6", "; top\r\n\r\n  \t\r\n# hash\r\n[Options]\r\ngarbage\r\nPick=6\r\n[x\r\n"},
        {"key before sections", "Pick=1\n", "Options", "Pick", "6",
         "Pick=1\r\n\r\n[Options]\r\nPick=6\r\n"},
        {"header without ]", "[Options\nPick=1\n", "Options", "Pick", "6",
         "[Options\r\nPick=1\r\n\r\n[Options]\r\nPick=6\r\n"},
        {"line without = gets the value", "[Options]\r\nPick\r\nRandom=60\r\nSelection=5\r\n",
         "Options", "Pick", "0", "[Options]\r\nPick=0\r\nRandom=60\r\nSelection=5\r\n"},
        {"new key after a line without =", "[Options]\nPick=1\nnote\n[Other]\n", "Options",
         "Random", "50", "[Options]\r\nPick=1\r\nnote\r\nRandom=50\r\n[Other]\r\n"},
        {"UTF-16LE kept", le(u"; \u00C4\n[Options]\rPick=1"), "Options", "Pick", "6",
         le(u"; \u00C4\r\n[Options]\r\nPick=6\r\n")},
        {"UTF-16BE kept", be(u"[Other]\r\nA=\U0001F600\r\n"), "Options", "Pick", "\xC3\xA9",
         be(u"[Other]\r\nA=\U0001F600\r\n\r\n[Options]\r\nPick=\u00E9\r\n")},
        {"UTF-16 not well formed", le(u"; \xDC00\xD800\n[Options]\n") + "\x41", "Options", "Pick",
         "6", le(u"; \xDC00\xD800\r\n[Options]\r\nPick=6\r\n")},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(withProfileValue(c.before, c.section, c.key, c.value), c.after) << c.what;
    }
}

TEST(ProfileText, KeysReadTogetherFollowTheRulesOfEachRead) {
    // Pick=8 stands before any section and Pick=9 in another, so the search starts at [options].
    // There PICK=1 answers both Pick and pick. The bare Random hides Random=5, Selection=4 is a
    // comment, and the second [Options] comes too late for Selection=3.
    const std::string file =
        "Pick=8\n[Other]\nPick=9\n[options]\nPICK=1\nRandom\npick=2\nRandom=5\n;Selection=4\n"
        "[Options]\nSelection=3\n";
    const std::vector<std::string_view> keys = {"Pick", "Random", "Selection", "pick"};
    const std::vector<std::optional<std::string>> values = findProfileValues(file, "Options", keys);
    EXPECT_EQ(values, (std::vector<std::optional<std::string>>{"1", {}, {}, "1"}));
    // Each answer must equal that of a search for its key alone, so reading keys together can't
    // drift from reading them singly.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(values[i], findProfileValue(file, "Options", keys[i])) << keys[i];
    }
}

// The order of the writes matters: a later one may change a key or use a section that an earlier
// one created.
struct WritesCase {
    const char* what;
    std::string before;
    std::vector<ProfileWrite> writes;
    std::string after;
};

// The last two cases show why a batch can't simply look up all places in the original text. The
// value "1\n[Other]" creates a header under which the next write must put A=2. Writing "]" to the
// key "[Pick" turns its line into [Pick=], which now reads as a header and ends Options, so
// Random=2 goes straight below [Options] and above that line.
TEST(ProfileText, WritesTogetherGiveTheTextOfWritesOneAfterAnother) {
    const WritesCase cases[] = {
        {"a first save",
         "",
         {{"Options", "Pick", "6"}, {"Options", "Random", "50"}, {"Options", "Selection", "5"}},
         "[Options]\r\nPick=6\r\nRandom=50\r\nSelection=5\r\n"},
        {"a save that changes nothing",
         "\xEF\xBB\xBF[Options]\r\nPick=6\r\nRandom=50\r\nSelection=5\r\n",
         {{"Options", "Pick", "6"}, {"Options", "Random", "50"}, {"Options", "Selection", "5"}},
         "\xEF\xBB\xBF[Options]\r\nPick=6\r\nRandom=50\r\nSelection=5\r\n"},
        {"a hand-edited file",
         "; mine\n[OPTIONS]\nrandom = '9'\nPick\n; end\n\n[Other]\nPick=1",
         {{"Options", "Pick", "6"}, {"Options", "Random", "50"}, {"Options", "Selection", "5"}},
         "; mine\r\n[OPTIONS]\r\nrandom=50\r\nPick=6\r\nSelection=5\r\n; end\r\n\r\n[Other]\r\n"
         "Pick=1\r\n"},
        {"new keys in order, a later write to one of them",
         "[Options]\r\nA=1\r\n",
         {{"Options", "B", "2"}, {"Options", "C", "3"}, {"options", "b", "4"}},
         "[Options]\r\nA=1\r\nB=4\r\nC=3\r\n"},
        {"new sections, each after a blank line",
         "[Other]\nA=1",
         {{"One", "K", "1"}, {"Two", "K", "2"}, {"ONE", "L", "3"}},
         "[Other]\r\nA=1\r\n\r\n[One]\r\nK=1\r\nL=3\r\n\r\n[Two]\r\nK=2\r\n"},
        {"UTF-16",
         le(u"[Options]\r\nPick=1\r\n"),
         {{"Options", "Pick", "7"}, {"\xC3\x84", "Name", "\xC3\xA9"}},
         le(u"[Options]\r\nPick=7\r\n\r\n[\u00C4]\r\nName=\u00E9\r\n")},
        {"a line break in a value makes a line that a later write finds",
         "",
         {{"Options", "Pick", "1\n[Other]"}, {"Other", "A", "2"}},
         "[Options]\r\nPick=1\r\n[Other]\r\nA=2\r\n"},
        {"a key line that reads back as a section header",
         "[Options]\n[Pick=1\n",
         {{"Options", "[Pick", "]"}, {"Options", "Random", "2"}},
         "[Options]\r\nRandom=2\r\n[Pick=]\r\n"},
    };
    for (const WritesCase& c : cases) {
        // Each single write reads the text that the one before it produced. This is the result
        // that the batch must match.
        std::string oneByOne = c.before;
        for (const ProfileWrite& w : c.writes) {
            oneByOne = withProfileValue(oneByOne, w.section, w.key, w.value);
        }
        EXPECT_EQ(oneByOne, c.after) << c.what;
        EXPECT_EQ(withProfileValues(c.before, c.writes), c.after) << c.what;
        // True is expected only where the batch would leave the bytes as they are, which here is
        // the case of a save that changes nothing. Whole texts are compared, so matching values
        // alone would not be enough if the line ends still had to change.
        EXPECT_EQ(holdsProfileValues(c.before, c.writes), c.before == c.after) << c.what;
    }
}

}  // namespace
}  // namespace zellupo
