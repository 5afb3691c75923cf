// The INI text of the profile functions: pure functions over the bytes of a file.
#include <climits>
#include <vector>

#include "files/profile.h"
#include "files/utf16.h"

namespace zellupo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view kLineEnd = "\r\n";

enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

// A file as the INI rules read it: the byte-order mark it starts with, if any (it is
// skipped on reading and kept on writing), and the rest of it as text, which is UTF-8
// for a UTF-16 file and the file's own bytes otherwise.
struct FileText {
    Encoding encoding = Encoding::Bytes;
    std::string_view mark;
    std::string body;
};

FileText decoded(std::string_view file) {
    if (file.starts_with(kUtf16LittleEndianMark) || file.starts_with(kUtf16BigEndianMark)) {
        const bool bigEndian = file.starts_with(kUtf16BigEndianMark);
        return {bigEndian ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian,
                file.substr(0, 2), utf8FromUtf16(file.substr(2), bigEndian)};
    }
    if (file.starts_with(kByteOrderMark)) {
        return {Encoding::Bytes, file.substr(0, kByteOrderMark.size()),
                std::string(file.substr(kByteOrderMark.size()))};
    }
    return {Encoding::Bytes, {}, std::string(file)};
}

// The file's bytes for a text in the encoding of `file`, with its mark.
std::string encoded(const FileText& file, std::string_view text) {
    std::string out(file.mark);
    if (file.encoding == Encoding::Bytes) {
        out += text;
    } else {
        out += utf16FromUtf8(text, file.encoding == Encoding::Utf16BigEndian);
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

enum class LineKind { Other, Comment, Section, Key };

struct Line {
    std::string_view text;
    LineKind kind = LineKind::Other;
    std::string_view name;                  // section name or key, trimmed
    std::optional<std::string_view> value;  // key value, trimmed and unquoted; none without "="
};

Line classify(std::string_view text) {
    Line line;
    line.text = text;
    const std::string_view rest = trimmed(text);
    if (rest.empty()) return line;
    if (rest.front() == ';') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (rest.front() == '[') {
        const std::size_t close = rest.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = trimmed(rest.substr(1, close - 1));
            return line;
        }
    }
    line.kind = LineKind::Key;
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) {
        line.name = rest;  // a key without a value
        return line;
    }
    line.name = trimmed(rest.substr(0, equals));
    line.value = unquoted(trimmed(rest.substr(equals + 1)));
    return line;
}

// The lines of a text; LF, CR LF and CR all end a line, and a last line needs no end.
std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(classify(text.substr(start)));
            break;
        }
        lines.push_back(classify(text.substr(start, end - start)));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

// Index of the header of the first section with this name.
std::optional<std::size_t> findSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Section && sameName(lines[i].name, section)) return i;
    }
    return std::nullopt;
}

std::string cut(std::string_view text) {
    return std::string(text.substr(0, kProfileTextLimit));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> findProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
    const FileText file = decoded(text);
    const std::vector<Line> lines = linesOf(file.body);
    const std::optional<std::size_t> header = findSection(lines, section);
    if (!header) return std::nullopt;
    for (std::size_t i = *header + 1; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Section) break;
        if (lines[i].kind == LineKind::Key && sameName(lines[i].name, key)) {
            if (!lines[i].value) return std::nullopt;
            return std::string(*lines[i].value);
        }
    }
    return std::nullopt;
}

std::string profileText(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view defaultText) {
    const std::optional<std::string> value = findProfileValue(text, section, key);
    return cut(value ? std::string_view(*value) : defaultText);
}

std::optional<std::int32_t> profileInteger(std::string_view text) {
    std::string hexForm;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hexForm = "$";
        hexForm += text.substr(2);
        text = hexForm;
    }
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return std::nullopt;

    if (text[i] == '$') {
        if (++i == text.size()) return std::nullopt;
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const int digit = hexDigit(text[i]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    constexpr std::int64_t kLargestMagnitude = -static_cast<std::int64_t>(INT32_MIN);
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLargestMagnitude) return std::nullopt;
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    if (magnitude > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

std::string withProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
    const FileText file = decoded(text);
    const std::vector<Line> lines = linesOf(file.body);

    std::string keyLine;
    std::optional<std::size_t> replaced;  // index of the line that keyLine replaces
    std::size_t insertBefore = lines.size();
    bool addSection = false;

    const std::optional<std::size_t> header = findSection(lines, section);
    if (header) {
        std::size_t lastKey = *header;
        for (std::size_t i = *header + 1; i < lines.size(); ++i) {
            if (lines[i].kind == LineKind::Section) break;
            if (lines[i].kind != LineKind::Key) continue;
            if (sameName(lines[i].name, key)) {
                replaced = i;
                break;
            }
            lastKey = i;
        }
        // An existing key keeps its name as the file spells it.
        keyLine = std::string(replaced ? lines[*replaced].name : key) + "=" + std::string(value);
        insertBefore = replaced ? *replaced : lastKey + 1;
    } else {
        keyLine = std::string(key) + "=" + std::string(value);
        addSection = true;
    }

    std::string out;
    out.reserve(file.body.size() + keyLine.size() + section.size() + 16);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == insertBefore) {
            out += keyLine;
            out += kLineEnd;
        }
        if (replaced && i == *replaced) continue;
        out += lines[i].text;
        out += kLineEnd;
    }
    if (addSection) {
        if (!lines.empty() && !trimmed(lines.back().text).empty()) out += kLineEnd;
        out += "[";
        out += section;
        out += "]";
        out += kLineEnd;
    }
    if (insertBefore == lines.size()) {
        out += keyLine;
        out += kLineEnd;
    }
    return encoded(file, out);
}

}  // namespace zellupo
