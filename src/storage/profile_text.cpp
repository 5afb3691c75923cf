// The INI text of the profile functions: pure functions over the bytes of a file.
#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

#include "storage/profile.h"
#include "storage/utf16.h"

namespace zellupo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view kLineEnd = "\r\n";

enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

// A file as the INI rules read it: the byte-order mark it starts with, if any (it is
// skipped on reading and kept on writing), and the rest of it as text, which is UTF-8
// for a UTF-16 file and the file's own bytes otherwise (then a view of the file, not a copy).
struct FileText {
    Encoding encoding = Encoding::Bytes;
    std::string_view mark;
    std::string utf8;        // the text of a UTF-16 file
    std::string_view bytes;  // the text of any other file

    [[nodiscard]] std::string_view body() const {
        return encoding == Encoding::Bytes ? bytes : std::string_view(utf8);
    }
};

FileText decoded(std::string_view file) {
    FileText text;
    if (file.starts_with(kUtf16LittleEndianMark) || file.starts_with(kUtf16BigEndianMark)) {
        const bool bigEndian = file.starts_with(kUtf16BigEndianMark);
        text.encoding = bigEndian ? Encoding::Utf16BigEndian : Encoding::Utf16LittleEndian;
        text.mark = file.substr(0, 2);
        text.utf8 = utf8FromUtf16(file.substr(2), bigEndian);
        return text;
    }
    if (file.starts_with(kByteOrderMark)) text.mark = file.substr(0, kByteOrderMark.size());
    text.bytes = file.substr(text.mark.size());
    return text;
}

bool isUtf16(const FileText& file) {
    return file.encoding != Encoding::Bytes;
}

// The file's bytes for a text in the encoding of `file`, with its mark. A text for a file
// without UTF-16 already starts with the file's mark.
std::string encoded(const FileText& file, std::string text) {
    if (!isUtf16(file)) return text;
    return std::string(file.mark) + utf16FromUtf8(text, file.encoding == Encoding::Utf16BigEndian);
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

// Whether a line may be a section header: its first character that is not blank is "[".
// Outside the sections that matter, other lines need no closer look.
bool mayBeHeader(std::string_view line) {
    const std::string_view rest = trimmed(line);
    return !rest.empty() && rest.front() == '[';
}

// The lines of a text, one at a time; LF, CR LF and CR all end a line, and a last line
// needs no end.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    bool next(std::string_view& line) {
        if (m_start >= m_text.size()) return false;
        std::size_t end = m_start;
        while (end < m_text.size() && m_text[end] != '\r' && m_text[end] != '\n') ++end;
        line = m_text.substr(m_start, end - m_start);
        const bool crLf = end + 1 < m_text.size() && m_text[end] == '\r' && m_text[end + 1] == '\n';
        m_start = std::min(end + (crLf ? 2 : 1), m_text.size());
        m_lineEnd = m_text.substr(end, m_start - end);
        return true;
    }
    // The end of the line that next() gave last: LF, CR LF, CR, or nothing at the end.
    [[nodiscard]] std::string_view lineEnd() const { return m_lineEnd; }

private:
    std::string_view m_text;
    std::size_t m_start = 0;
    std::string_view m_lineEnd;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<std::optional<std::string>> findProfileValues(
    std::string_view text, std::string_view section, const std::vector<std::string_view>& keys) {
    std::vector<std::optional<std::string>> values(keys.size());
    std::vector<bool> found(keys.size(), false);
    std::size_t left = keys.size();
    const FileText file = decoded(text);
    LineReader reader(file.body());
    bool inSection = false;
    for (std::string_view text; left > 0 && reader.next(text);) {
        if (!inSection && !mayBeHeader(text)) continue;
        const Line line = classify(text);
        if (line.kind == LineKind::Section) {
            if (inSection) break;  // the first matching section is the section
            inSection = sameName(line.name, section);
            continue;
        }
        if (!inSection || line.kind != LineKind::Key) continue;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (found[i] || !sameName(line.name, keys[i])) continue;
            found[i] = true;
            --left;
            if (line.value) values[i] = std::string(*line.value);
        }
    }
    return values;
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

namespace {

// A part of a file's text: one line, or a run of the file's own lines none of which may be
// a section header.
struct Piece {
    std::string_view text;  // a line without its end, or the lines of a run with their ends
    std::string_view end;   // the end of a line that a write made, as the write gave it
    std::size_t write = 0;  // the write that made the line (1 for the first), 0 for the file's
    bool run = false;
};

// A file parsed once into its lines, to which writes are made one after another. The
// lines between two that may be section headers stay together as one run until a write
// looks into the section they are in. A write splits what it makes into the lines that a
// new read of the written file finds, so a later write sees the file as the write before
// left it - also where a line break in a name or value started new lines, or a line it
// made reads as something else. Every line ends in CR LF once written, except that the
// lines the last write made keep the line ends of its names and values as given.
class LinesOfFile {
public:
    explicit LinesOfFile(std::string_view file) : m_file(decoded(file)) {
        const std::string_view body = m_file.body();
        std::size_t runStart = 0;
        LineReader reader(body);
        for (std::string_view line; reader.next(line);) {
            if (!mayBeHeader(line)) continue;
            const auto start = static_cast<std::size_t>(line.data() - body.data());
            if (start > runStart)
                m_pieces.push_back(runOf(body.substr(runStart, start - runStart)));
            m_pieces.push_back(lineOf(line));
            runStart = start + line.size() + reader.lineEnd().size();
        }
        if (runStart < body.size()) m_pieces.push_back(runOf(body.substr(runStart)));
    }
    LinesOfFile(const LinesOfFile&) = delete;
    LinesOfFile& operator=(const LinesOfFile&) = delete;

    [[nodiscard]] const FileText& file() const { return m_file; }

    // Sets the key in place, adds it after the last key line of its section (or right after
    // the header of a section without keys), or adds its section at the end, after a blank
    // line unless the file ends with one.
    void write(const ProfileWrite& write) {
        ++m_writes;
        std::optional<std::size_t> header;
        std::size_t lastKey = 0;
        for (std::size_t i = 0; i < m_pieces.size(); ++i) {
            if (m_pieces[i].run) {
                if (!header) continue;
                splitRun(i);
            }
            if (!header && !mayBeHeader(m_pieces[i].text)) continue;
            const Line line = classify(m_pieces[i].text);
            if (line.kind == LineKind::Section) {
                if (header) break;  // the first matching section is the section
                if (sameName(line.name, write.section)) header = lastKey = i;
                continue;
            }
            if (!header || line.kind != LineKind::Key) continue;
            if (sameName(line.name, write.key)) {
                // An existing key keeps its name as the file spells it.
                replace(i, 1, std::string(line.name) + "=" + write.value);
                return;
            }
            lastKey = i;
        }
        if (header) {
            replace(lastKey + 1, 0, write.key + "=" + write.value);
            return;
        }
        if (!endsBlank()) replace(m_pieces.size(), 0, "");
        replace(m_pieces.size(), 0, "[" + write.section + "]");
        replace(m_pieces.size(), 0, write.key + "=" + write.value);
    }

    // The lines with their ends to `out` (a string, or a SameAs that only compares).
    template <typename Out>
    void join(Out& out) const {
        for (const Piece& piece : m_pieces) {
            if (piece.run) {
                LineReader reader(piece.text);
                for (std::string_view line; reader.next(line);) {
                    out += line;
                    out += kLineEnd;
                }
                continue;
            }
            out += piece.text;
            out += piece.write == m_writes ? piece.end : kLineEnd;
        }
    }

    // About the size of what join writes.
    [[nodiscard]] std::size_t joinedSize() const {
        std::size_t size = 0;
        for (const Piece& piece : m_pieces) {
            size += piece.run ? piece.text.size() + piece.text.size() / 16 + kLineEnd.size()
                              : piece.text.size() + kLineEnd.size();
        }
        return size;
    }

private:
    static Piece lineOf(std::string_view line) { return {line, {}, 0, false}; }
    static Piece runOf(std::string_view lines) { return {lines, {}, 0, true}; }

    // The run at `at` as one piece for each of its lines.
    void splitRun(std::size_t at) {
        std::vector<Piece> lines;
        LineReader reader(m_pieces[at].text);
        for (std::string_view line; reader.next(line);) lines.push_back(lineOf(line));
        put(at, 1, lines);
    }

    // Whether the file's last line is blank (or it has none).
    [[nodiscard]] bool endsBlank() const {
        if (m_pieces.empty()) return true;
        std::string_view last = m_pieces.back().text;
        if (m_pieces.back().run) {
            LineReader reader(last);
            for (std::string_view line; reader.next(line);) last = line;
        }
        return trimmed(last).empty();
    }

    // Puts the lines of `text`, ended with CR LF, in place of `count` pieces at `at`. In a
    // UTF-16 file the text first becomes what the file will hold (a text that is not
    // well-formed UTF-8 changes on its way there).
    void replace(std::size_t at, std::size_t count, std::string text) {
        text += kLineEnd;
        if (isUtf16(m_file)) text = utf8FromUtf16(utf16FromUtf8(text, false), false);
        std::vector<Piece> lines;
        LineReader reader(m_made.emplace_back(std::move(text)));
        for (std::string_view line; reader.next(line);) {
            lines.push_back({line, reader.lineEnd(), m_writes});
        }
        put(at, count, lines);
    }

    void put(std::size_t at, std::size_t count, const std::vector<Piece>& pieces) {
        const auto first = m_pieces.begin() + static_cast<std::ptrdiff_t>(at);
        if (count == 1 && pieces.size() == 1) {
            *first = pieces.front();
            return;
        }
        const auto rest = m_pieces.erase(first, first + static_cast<std::ptrdiff_t>(count));
        m_pieces.insert(rest, pieces.begin(), pieces.end());
    }

    FileText m_file;
    std::vector<Piece> m_pieces;
    std::deque<std::string> m_made;  // the texts that writes made, which pieces view
    std::size_t m_writes = 0;        // the writes made so far
};

// Takes what LinesOfFile::join writes and compares it with a text, keeping nothing.
class SameAs {
public:
    explicit SameAs(std::string_view text) : m_rest(text) {}
    SameAs& operator+=(std::string_view part) {
        m_same = m_same && m_rest.starts_with(part);
        if (m_same) m_rest.remove_prefix(part.size());
        return *this;
    }
    [[nodiscard]] bool whole() const { return m_same && m_rest.empty(); }

private:
    std::string_view m_rest;
    bool m_same = true;
};

}  // namespace

std::string withProfileValues(std::string_view text, const std::vector<ProfileWrite>& writes) {
    if (writes.empty()) return std::string(text);
    LinesOfFile lines(text);
    for (const ProfileWrite& write : writes) lines.write(write);
    const FileText& file = lines.file();
    std::string out(isUtf16(file) ? std::string_view() : file.mark);
    out.reserve(out.size() + lines.joinedSize());
    lines.join(out);
    return encoded(file, std::move(out));
}

bool holdsProfileValues(std::string_view text, const std::vector<ProfileWrite>& writes) {
    if (writes.empty()) return true;
    LinesOfFile lines(text);
    for (const ProfileWrite& write : writes) lines.write(write);
    const FileText& file = lines.file();
    if (isUtf16(file)) {
        std::string out;
        out.reserve(lines.joinedSize());
        lines.join(out);
        return encoded(file, std::move(out)) == text;
    }
    SameAs same(text.substr(file.mark.size()));
    lines.join(same);
    return same.whole();
}

}  // namespace zellupo
