// UTF-16 text as UTF-8 and back, for settings files saved as "Unicode" text. The way back
// restores the very code units the way there read: a lone surrogate of UTF-16 that is not
// well formed becomes the three bytes of its number in UTF-8 and returns as itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zellupo {

// UTF-16 code units (little or big endian, without a byte-order mark) as UTF-8. A last odd
// byte is no character and is dropped.
[[nodiscard]] std::string utf8FromUtf16(std::string_view bytes, bool bigEndian);

// UTF-8 text as UTF-16 code units; a byte that starts no well-formed sequence becomes U+FFFD.
[[nodiscard]] std::string utf16FromUtf8(std::string_view text, bool bigEndian);

// The well-formed UTF-8 sequence at the start of `text` (shortest form, at most U+10FFFF,
// lone surrogates included): its length in bytes, with its code point in `code`; 0 when
// the text starts with none.
[[nodiscard]] std::size_t utf8Sequence(std::string_view text, char32_t& code);

// Appends a code point in UTF-8. A lone surrogate (from UTF-16 that is not well formed)
// takes the three bytes of its number, so that it goes back into UTF-16 as it was.
void appendUtf8(std::string& out, char32_t c);

}  // namespace zellupo
