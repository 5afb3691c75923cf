/*
 * Turns path bytes into a QString and back, keeping bytes that are not valid UTF-8. pathFromBytes
 * decodes sequence by sequence and puts each undecodable byte in a lone low surrogate, which
 * pathBytes recognises and writes out as that byte again. Valid UTF-8 never decodes to a surrogate
 * code point, so the two cannot be confused.
 */
#include "files/path_bytes.h"

#include "files/utf16.h"

namespace zellupo {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence that starts bytes (shortest form, no surrogates,
// at most U+10FFFF), or 0 when there is none; its code point in `code`.
std::size_t utf8Sequence(std::string_view bytes, char32_t& code) {
    // bytes must not be empty; the caller's loop sees to that.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    // E0 80 80 decodes to 0, below the three-byte minimum of 0x800, and is refused; ED A0 80 gives
    // 0xD800, a surrogate.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

QString pathFromBytes(std::string_view bytes) {
    QString path;
    path.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        char32_t code = 0;
        std::size_t length = utf8Sequence(bytes, code);
        if (length == 0) {
            // Byte 0xFF becomes U+DCFF. Only this one byte is used up, so decoding resumes at the
            // very next one.
            code = kEscapeBase + static_cast<unsigned char>(bytes[0]);
            length = 1;
        }
        if (code >= 0x10000) {
            path += QChar(QChar::highSurrogate(code));
            path += QChar(QChar::lowSurrogate(code));
        } else {
            path += QChar(static_cast<char16_t>(code));
        }
        bytes.remove_prefix(length);
    }
    return path;
}

std::string pathBytes(const QString& path) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        // Real pairs are tested first, or the low half of one could be taken for an escaped byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() &&
            QChar::isLowSurrogate(path[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, path[++i].unicode()));
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            // Escapes start at 0x80 since lower bytes always decode; U+DCFF gives back 0xFF.
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(bytes, 0xFFFD);  // no file name gives one
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

}  // namespace zellupo
