/*
 * Converts text between the bytes of UTF-16 and UTF-8, one code point at a time and with no state
 * kept between calls. Towards UTF-8, byte pairs become units, surrogate pairs are joined, and
 * appendUtf8 encodes the result; on the way back, nextCodePoint takes code points off the front
 * through utf8Sequence, and those above U+FFFF are split in two. Neither direction rejects a
 * surrogate value, which is what lets a lone one survive the round trip.
 */
#include "storage/utf16.h"

namespace zellupo {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The next code point of a UTF-8 text (lone surrogates allowed, as utf8FromUtf16 writes
// them), or U+FFFD for a byte that starts no well-formed sequence; `text` moves past it.
char32_t nextCodePoint(std::string_view& text) {
    char32_t code = 0;
    const std::size_t length = utf8Sequence(text, code);
    // Stepping over one byte after a failure lets the caller's loop end and resume at the next
    // byte: E2 82 41 gives U+FFFD twice, then 'A'. The text must not be empty here.
    text.remove_prefix(length == 0 ? 1 : length);
    return length == 0 ? kReplacementCharacter : code;
}

}  // namespace

std::size_t utf8Sequence(std::string_view text, char32_t& code) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // C0 and C1 could only begin overlong forms of ASCII, and F5 upwards would pass U+10FFFF, so
    // no branch takes them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    // The lead byte alone can't rule out these cases: E0 80 80 decodes to 0, below 0x800, and F4
    // 90 80 80 to 0x110000.
    if (code < smallest || code > 0x10FFFF) return 0;
    return length;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    const std::size_t count = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            const char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string utf16FromUtf8(std::string_view text, bool bigEndian) {
    std::string out;
    // Enough for the whole result, since no input byte yields more than one two-byte unit.
    out.reserve(2 * text.size());
    const auto appendUnit = [&](char32_t unit) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        if (bigEndian) {
            out += high;
            out += low;
        } else {
            out += low;
            out += high;
        }
    };
    while (!text.empty()) {
        const char32_t c = nextCodePoint(text);
        if (c >= 0x10000) {
            appendUnit(0xD800 + ((c - 0x10000) >> 10));
            appendUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            appendUnit(c);
        }
    }
    return out;
}

}  // namespace zellupo
