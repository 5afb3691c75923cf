/*
 * Checks the profile reading and writing functions against one fuzz input and tells the first rule
 * that is broken, or gives an empty string when all hold. The input's first line is a command of
 * fields separated by '|', and the rest is the text of a profile file. Reads are checked first,
 * then integers against a second parser, then reads and writes made together against the same ones
 * made singly, and last one write for its line shape, its read-back and its effect on other keys.
 * Nothing is kept between calls, and the views passed around point into the caller's bytes.
 */
#include "profile_checks.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "storage/profile.h"
#include "support/one_key.h"

namespace zellupo::fuzz {
namespace {

using test_support::findProfileValue;
using test_support::profileText;
using test_support::withProfileValue;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The order matters: codeUnits takes index 1 as big-endian, and index 0 is the little-endian mark.
constexpr std::string_view kUtf16Marks[] = {"\xFF\xFE", "\xFE\xFF"};

struct Probe {
    std::string_view section;
    std::string_view key;
};

// Line breaks are not blanks here; hasLineBreak looks for those.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The test for empty text comes first because front() and back() need at least one character.
bool blankEdged(std::string_view text) {
    return !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Only ASCII letters are folded, so "Pick" equals "PICK" while bytes above 0x7F must match
// exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Names and values that a write can store so that they read back unchanged.
bool storableSection(std::string_view s) {
    // An empty section name passes, as it has neither a line break nor a blank at an edge.
    return !hasLineBreak(s) && !blankEdged(s);
}
bool storableKey(std::string_view k) {
    return !hasLineBreak(k) && !blankEdged(k) && k.find('=') == std::string_view::npos &&
           !k.starts_with(';') && !k.starts_with('[');
}
bool storableValue(std::string_view v) {
    // The same quote mark at both ends makes a value quoted, so 'a' is not storable. The length
    // test lets a lone quote mark through, which would otherwise be its own partner.
    const bool quoted =
        v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
    return !hasLineBreak(v) && !blankEdged(v) && !quoted;
}

// The conversion of read integer, told again with the standard library's own parser.
std::optional<std::int32_t> referenceInteger(std::string_view text) {
    std::string s(text);
    // "0x1F" becomes "$1F", so both hex spellings share one path. This runs before spaces are
    // skipped, so " 0x1F" stays decimal and is refused at the 'x'. "0x" alone is too short to be
    // changed and is refused the same way.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.replace(0, 2, "$");
    // Only spaces are skipped, not tabs; empty text or nothing but spaces is no integer.
    const std::size_t start = s.find_first_not_of(' ');
    if (start == std::string::npos) return std::nullopt;
    std::string_view rest = std::string_view(s).substr(start);
    const char* end = rest.data() + rest.size();
    if (rest.front() == '$') {
        rest.remove_prefix(1);
        // Hex is read unsigned so that all 32 bits can be used: "$FFFFFFFF" gives 4294967295,
        // which the cast turns into -1. A value that needs more than 32 bits is an error and gives
        // no integer.
        std::uint32_t value = 0;
        auto [stop, error] = std::from_chars(rest.data(), end, value, 16);
        if (rest.empty() || error != std::errc() || stop != end) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (rest.front() == '+') {
        // from_chars takes a '-' but no '+', so the plus is removed by hand. Without the next test
        // "+-5" would then read as -5.
        rest.remove_prefix(1);
        if (rest.starts_with('-')) return std::nullopt;
    }
    std::int32_t value = 0;
    auto [stop, error] = std::from_chars(rest.data(), end, value, 10);
    // The stop must be the end, so "5 " is refused for its trailing space; "2147483648" is refused
    // as out of range.
    if (rest.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Gives at least one part, even for empty text, and keeps empty ones: "a||b" gives "a", "" and
// "b". The parts are views into the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Whether a UTF-16 file starts with this mark, the one it is read and written in.
bool isUtf16(std::string_view file) {
    return file.starts_with(kUtf16Marks[0]) || file.starts_with(kUtf16Marks[1]);
}

// The code units of a UTF-16 file after its mark; a last odd byte is none.
std::u16string codeUnits(std::string_view file) {
    const bool bigEndian = file.starts_with(kUtf16Marks[1]);
    std::u16string units;
    // Starts past the two bytes of the mark, which the caller has already found. FE FF 00 41 and
    // FF FE 41 00 both give the one unit 0x0041.
    for (std::size_t i = 2; i + 1 < file.size(); i += 2) {
        const auto first = static_cast<unsigned char>(file[i]);
        const auto second = static_cast<unsigned char>(file[i + 1]);
        units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return units;
}

// Text that a UTF-16 file can hold as it is: well-formed UTF-8.
bool wellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A length of 0 marks a byte that cannot start a character: 0x80 to 0xBF only continue
        // one, 0xC0 and 0xC1 could only start overlong forms, and from 0xF5 on the value would
        // pass 0x10FFFF.
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = c << 6 | (next & 0x3F);
        }
        // Indexed by length, the least value that needs that many bytes. E0 80 80 decodes to 0,
        // below 0x800, and is refused as overlong; surrogates are refused too.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Lines of a file: any of LF, CR LF, CR ends one.
template <typename Char>
std::vector<std::basic_string_view<Char>> anyLines(std::basic_string_view<Char> text) {
    // The line ends are not part of the lines, and one at the very end adds no empty line:
    // "a\r\n\r\nb" gives "a", "" and "b", and "a\n" only "a".
    std::vector<std::basic_string_view<Char>> lines;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        lines.push_back(text.substr(0, end));
        if (end == text.size()) break;
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

std::string checkInteger(std::string_view text) {
    // Both sides are optional, so they must also agree on which texts are no integer.
    if (profileInteger(text) != referenceInteger(text)) {
        return "read integer differs from the reference for \"" + std::string(text) + "\"";
    }
    return {};
}

std::string checkRead(std::string_view file, const Probe& probe) {
    const std::optional<std::string> value = findProfileValue(file, probe.section, probe.key);
    const std::string text = profileText(file, probe.section, probe.key, "default");
    // A found value is expected cut at kProfileTextLimit, and the default only when the key is
    // missing: a key found with an empty value must read as empty.
    if (text != (value ? value->substr(0, kProfileTextLimit) : "default")) {
        return "read text disagrees with the value found";
    }
    if (value && hasLineBreak(*value)) return "a value spans lines";
    // The integer check gets the whole value, not the text cut at the limit.
    return value ? checkInteger(*value) : std::string();
}

// A write keeps every other line: the result is the old lines with at most one of them
// replaced and one to three lines (blank, header, key) added in one place, all with CR LF.
template <typename Char>
std::string checkLineShape(std::basic_string_view<Char> file,
                           std::basic_string_view<Char> written) {
    // Built from single characters so that it works for char and char16_t alike.
    const Char crlf[] = {'\r', '\n'};
    if (!written.ends_with(std::basic_string_view<Char>(crlf, 2))) {
        return "written file does not end with CR LF";
    }
    // Looks at both sides of each pair: a CR needs an LF after it and an LF needs a CR before it.
    for (std::size_t i = 0; i < written.size(); ++i) {
        const bool loneCr =
            written[i] == '\r' && (i + 1 == written.size() || written[i + 1] != '\n');
        const bool loneLf = written[i] == '\n' && (i == 0 || written[i - 1] != '\r');
        if (loneCr || loneLf) return "written file has a line end other than CR LF";
    }
    const std::vector<std::basic_string_view<Char>> before = anyLines(file);
    const std::vector<std::basic_string_view<Char>> after = anyLines(written);
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // The suffix may not reach into lines the prefix has counted, or repeated lines would count
    // twice. From A, B to A, B, B the prefix is 2, no old line is left for the suffix, and one
    // line counts as added.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::size_t removed = before.size() - prefix - suffix;
    const std::size_t added = after.size() - prefix - suffix;
    // A changed value gives 1 removed and 1 added, a new section up to 0 and 3, and an unchanged
    // file 0 and 0. Line ends are not compared, so a file with LF may come out with CR LF.
    if (removed > 1 || added < removed || added > 3) return "a write changed other lines";
    return {};
}

std::string checkWriteShape(std::string_view file, std::string_view written) {
    if (isUtf16(file)) {
        if (!written.starts_with(file.substr(0, 2))) return "UTF-16 byte-order mark not kept";
        // Must hold even when the old file has an odd last byte, which codeUnits leaves out of the
        // comparison.
        if (written.size() % 2 != 0) return "written UTF-16 file has an odd length";
        const std::u16string before = codeUnits(file);
        const std::u16string after = codeUnits(written);
        // Compared by code unit, since a byte 0x0A may be half of another character, as in U+0A41.
        return checkLineShape<char16_t>(before, after);
    }
    const bool mark = file.starts_with(kByteOrderMark);
    if (mark != written.starts_with(kByteOrderMark)) return "byte-order mark not kept";
    // With the mark left on, it would count as part of the first line.
    if (mark) {
        file.remove_prefix(kByteOrderMark.size());
        written.remove_prefix(kByteOrderMark.size());
    }
    return checkLineShape(file, written);
}

std::string checkWrite(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view value, const std::vector<Probe>& probes) {
    const std::string written = withProfileValue(file, section, key, value);
    // Names and values are written as given: a line break in them starts a new line.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return {};
    // The shape must hold for names and values that cannot be stored as well, so this comes before
    // the storable tests; what follows relies on a value that reads back.
    if (std::string failure = checkWriteShape(file, written); !failure.empty()) return failure;
    if (!storableSection(section) || !storableKey(key) || !storableValue(value)) return {};
    if (isUtf16(file) &&
        !(wellFormedUtf8(section) && wellFormedUtf8(key) && wellFormedUtf8(value))) {
        return {};
    }

    // The found value is optional, so a key that is missing after the write fails here too.
    if (findProfileValue(written, section, key) != std::string(value)) {
        return "a written value does not read back";
    }
    if (withProfileValue(written, section, key, value) != written) {
        return "writing the same value twice changed the file";
    }
    for (const Probe& probe : probes) {
        // The written key itself is meant to change, in whatever case a probe spells it.
        if (sameName(probe.section, section) && sameName(probe.key, key)) continue;
        // A key that was missing before must still be missing, as the optionals are compared
        // whole.
        if (findProfileValue(written, probe.section, probe.key) !=
            findProfileValue(file, probe.section, probe.key)) {
            return "a write changed another key";
        }
    }
    return {};
}

// Several keys read together read as each one alone.
std::string checkReads(std::string_view file, std::string_view section,
                       const std::vector<Probe>& probes) {
    std::vector<std::string_view> keys;
    keys.reserve(probes.size());
    for (const Probe& probe : probes) keys.push_back(probe.key);
    // All the probes' keys are looked up in the one given section; their own sections are not
    // used. "Pick" and the input's key each come twice, so repeated keys are covered, and
    // values[i] must belong to keys[i].
    const std::vector<std::optional<std::string>> values = findProfileValues(file, section, keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (values[i] != findProfileValue(file, section, keys[i])) {
            return "keys read together differ from each read alone";
        }
    }
    return {};
}

// Writes made together give the text of the same writes made one after another.
std::string checkWrites(std::string_view file, const std::vector<std::string_view>& fields) {
    const auto write = [](std::string_view section, std::string_view key, std::string_view value) {
        return ProfileWrite{std::string(section), std::string(key), std::string(value)};
    };
    // Needs six fields. The last write goes to the same key as the first with another value, so
    // the order of the writes counts, and the mixed pairs put further keys into the same sections.
    const std::vector<ProfileWrite> writes = {
        write(fields[0], fields[1], fields[2]), write(fields[3], fields[4], fields[5]),
        write("Options", "Pick", fields[2]),    write(fields[0], fields[4], fields[5]),
        write(fields[3], fields[1], "1"),       write(fields[0], fields[1], fields[5]),
    };
    std::string oneByOne(file);
    for (const ProfileWrite& w : writes) {
        oneByOne = withProfileValue(oneByOne, w.section, w.key, w.value);
    }
    if (withProfileValues(file, writes) != oneByOne) {
        return "writes made together differ from the same writes one after another";
    }
    // The first half asks about the file before the writes, the second about the result. The
    // second is compared with a real second round instead of being taken as true, because the
    // fields may hold names that do not read back.
    if (holdsProfileValues(file, writes) != (oneByOne == file) ||
        holdsProfileValues(oneByOne, writes) != (withProfileValues(oneByOne, writes) == oneByOne)) {
        return "whether writes leave a file as it is is told wrong";
    }
    return {};
}

}  // namespace

std::string checkProfileInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    // Without a line feed the whole input is the command and the file is empty. A CR before the
    // line feed stays in the last field.
    const std::string_view command = input.substr(0, lineEnd);
    const std::string_view file =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    std::vector<std::string_view> fields = split(command, '|');
    // Missing fields become empty and extra ones are dropped, so "Options|Pick|7" leaves the
    // second section, key and value empty.
    fields.resize(6);  // a second section, key and value for the writes made together
    const std::string_view section = fields[0], key = fields[1], value = fields[2];

    // Fixed names are mixed with the input's own, so that reads can hit usual keys and the write
    // has neighbours in its own section and in others.
    const std::vector<Probe> probes = {
        {"Options", "Pick"}, {"Options", "Random"}, {"Options", "Selection"},
        {section, key},      {section, "Pick"},     {"Options", key},
    };
    for (const Probe& probe : probes) {
        if (std::string failure = checkRead(file, probe); !failure.empty()) return failure;
    }
    if (std::string failure = checkInteger(value); !failure.empty()) return failure;
    // The whole command is tried as an integer too, so a plain "0x1F" reaches the parsers without
    // any separators.
    if (std::string failure = checkInteger(command); !failure.empty()) return failure;
    if (std::string failure = checkReads(file, section, probes); !failure.empty()) return failure;
    if (std::string failure = checkWrites(file, fields); !failure.empty()) return failure;
    return checkWrite(file, section, key, value, probes);
}

}  // namespace zellupo::fuzz
