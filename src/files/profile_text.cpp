// The INI text of the profile functions: pure functions over the bytes of a file.
#include <algorithm>
#include <climits>
#include <functional>
#include <map>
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
        if (end == m_text.size()) {
            line = m_text.substr(m_start);
            m_start = m_text.size();
            return true;
        }
        line = m_text.substr(m_start, end - m_start);
        const bool crLf = m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n';
        m_start = end + (crLf ? 2 : 1);
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_start = 0;
};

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

std::optional<std::string> findProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
    return std::move(findProfileValues(text, section, {key}).front());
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

namespace {

// A key line that writes add or rewrite: name=value.
struct KeyLine {
    std::string name;
    std::string value;
};

// What the one pass over a file finds for a write: its section (the first of that name)
// and in it the first line of its key and the last key line, after which new keys go.
// Lines are counted from 0.
struct Found {
    std::optional<std::size_t> header;
    std::size_t lastKey = 0;  // the header when the section has no key line
    std::optional<std::size_t> keyLine;
    std::string keyName;  // the key as that line spells it
    bool inside = false;  // the pass is in the section
};

struct Scan {
    std::vector<Found> found;
    std::size_t lineCount = 0;
};

Scan scanned(std::string_view body, const std::vector<ProfileWrite>& writes) {
    Scan scan{std::vector<Found>(writes.size())};
    LineReader reader(body);
    std::size_t inside = 0;  // writes whose section the pass is in
    for (std::string_view text; reader.next(text); ++scan.lineCount) {
        if (inside == 0 && !mayBeHeader(text)) continue;
        const Line line = classify(text);
        if (line.kind != LineKind::Section && line.kind != LineKind::Key) continue;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            Found& at = scan.found[i];
            if (line.kind == LineKind::Section) {
                if (at.inside) {
                    at.inside = false;
                    --inside;
                } else if (!at.header && sameName(line.name, writes[i].section)) {
                    at.header = at.lastKey = scan.lineCount;
                    at.inside = true;
                    ++inside;
                }
            } else if (at.inside) {
                at.lastKey = scan.lineCount;
                if (!at.keyLine && sameName(line.name, writes[i].key)) {
                    at.keyLine = scan.lineCount;
                    at.keyName = line.name;
                }
            }
        }
    }
    return scan;
}

// The changes that the writes make, in order: lines rewritten, key lines added after a
// section's last key line, sections added at the end of the file.
struct Changes {
    std::map<std::size_t, std::string> rewritten;
    std::map<std::size_t, std::vector<KeyLine>> added;
    std::vector<std::pair<std::string, std::vector<KeyLine>>> addedSections;
};

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whether later writes read a line that a write makes as the very key or section it
// stands for: not so for names with line breaks, blanks or "=" in them, or a key line
// that reads as a section header.
bool readsAsKey(const std::string& name, std::string_view value) {
    const std::string text = name + "=" + std::string(value);
    const Line line = classify(text);
    return !hasLineBreak(name) && !hasLineBreak(value) && line.kind == LineKind::Key &&
           line.name == name;
}
bool readsAsSection(const std::string& name) {
    const std::string text = "[" + name + "]";
    const Line line = classify(text);
    return !hasLineBreak(name) && line.kind == LineKind::Section && line.name == name;
}

// The writes applied, in order, to what the pass found; a later write sees the lines that
// earlier ones made. Nothing when one of those lines would not read back as what it stands
// for (`readsBack`); a single write is always planned.
std::optional<Changes> planned(const std::vector<ProfileWrite>& writes, const Scan& scan,
                               const std::function<bool(const std::string&)>& readsBack) {
    const bool single = writes.size() == 1;
    Changes changes;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const ProfileWrite& write = writes[i];
        const Found& at = scan.found[i];
        if (!single &&
            !(readsBack(write.section) && readsBack(write.key) && readsBack(write.value))) {
            return std::nullopt;
        }
        std::vector<KeyLine>* keys = nullptr;
        if (at.header) {
            if (at.keyLine) {
                // An existing key keeps its name as the file spells it.
                if (!single && !readsAsKey(at.keyName, write.value)) return std::nullopt;
                changes.rewritten[*at.keyLine] = at.keyName + "=" + write.value;
                continue;
            }
            keys = &changes.added[at.lastKey];
        } else {
            auto& sections = changes.addedSections;
            auto section = std::find_if(sections.begin(), sections.end(), [&](const auto& s) {
                return sameName(s.first, write.section);
            });
            if (section == sections.end()) {
                if (!single && !readsAsSection(write.section)) return std::nullopt;
                section = sections.insert(sections.end(), {write.section, {}});
            }
            keys = &section->second;
        }
        auto key = std::find_if(keys->begin(), keys->end(),
                                [&](const KeyLine& k) { return sameName(k.name, write.key); });
        if (key == keys->end()) key = keys->insert(keys->end(), {write.key, {}});
        if (!single && !readsAsKey(key->name, write.value)) return std::nullopt;
        key->value = write.value;
    }
    return changes;
}

// Writes the text with the changes made, every line ending in CR LF, to `out` (a string, or
// a SameAs that only compares).
template <typename Out>
void writeChanged(Out& out, std::string_view body, const Changes& changes) {
    const auto addKeys = [&out](const std::vector<KeyLine>& keys) {
        for (const KeyLine& key : keys) {
            out += key.name;
            out += '=';
            out += key.value;
            out += kLineEnd;
        }
    };
    auto rewritten = changes.rewritten.begin();
    auto added = changes.added.begin();
    bool endsBlank = true;  // an empty file needs no blank line before a new section
    LineReader reader(body);
    std::size_t n = 0;
    for (std::string_view text; reader.next(text); ++n) {
        if (rewritten != changes.rewritten.end() && rewritten->first == n) {
            out += (rewritten++)->second;
        } else {
            out += text;
        }
        out += kLineEnd;
        if (added != changes.added.end() && added->first == n) addKeys((added++)->second);
        endsBlank = trimmed(text).empty();
    }
    for (const auto& [section, keys] : changes.addedSections) {
        if (!endsBlank) out += kLineEnd;
        out += '[';
        out += section;
        out += ']';
        out += kLineEnd;
        addKeys(keys);
        endsBlank = false;
    }
}

// Takes what writeChanged writes and compares it with a text, keeping nothing.
class SameAs {
public:
    explicit SameAs(std::string_view text) : m_rest(text) {}
    SameAs& operator+=(std::string_view part) {
        m_same = m_same && m_rest.starts_with(part);
        if (m_same) m_rest.remove_prefix(part.size());
        return *this;
    }
    SameAs& operator+=(char c) { return *this += std::string_view(&c, 1); }
    [[nodiscard]] bool whole() const { return m_same && m_rest.empty(); }

private:
    std::string_view m_rest;
    bool m_same = true;
};

// A file with the pass over it made and the writes planned.
struct Planned {
    FileText file;
    Scan scan;
    std::optional<Changes> changes;
};

Planned planned(std::string_view text, const std::vector<ProfileWrite>& writes) {
    Planned plan{decoded(text), {}, {}};
    plan.scan = scanned(plan.file.body(), writes);
    // In a UTF-16 file a text that is not well-formed UTF-8 changes on its way to the file.
    const auto readsBack = [&plan](const std::string& text) {
        return !isUtf16(plan.file) || utf8FromUtf16(utf16FromUtf8(text, false), false) == text;
    };
    plan.changes = planned(writes, plan.scan, readsBack);
    return plan;
}

}  // namespace

std::string withProfileValues(std::string_view text, const std::vector<ProfileWrite>& writes) {
    if (writes.empty()) return std::string(text);
    const Planned plan = planned(text, writes);
    if (!plan.changes) {
        // Writes whose lines read back as something else: one after another.
        std::string result(text);
        for (const ProfileWrite& write : writes) result = withProfileValues(result, {write});
        return result;
    }
    const FileText& file = plan.file;
    std::string out(isUtf16(file) ? std::string_view() : file.mark);
    out.reserve(out.size() + file.body().size() + plan.scan.lineCount + 2 +
                64 * plan.changes->rewritten.size());
    writeChanged(out, file.body(), *plan.changes);
    return encoded(file, std::move(out));
}

bool holdsProfileValues(std::string_view text, const std::vector<ProfileWrite>& writes) {
    if (writes.empty()) return true;
    const Planned plan = planned(text, writes);
    if (!plan.changes || isUtf16(plan.file)) return withProfileValues(text, writes) == text;
    if (!text.starts_with(plan.file.mark)) return false;
    SameAs same(text.substr(plan.file.mark.size()));
    writeChanged(same, plan.file.body(), *plan.changes);
    return same.whole();
}

std::string withProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
    return withProfileValues(text, {{std::string(section), std::string(key), std::string(value)}});
}

}  // namespace zellupo
