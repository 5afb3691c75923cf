// File names as the system gives them: bytes, which need not be valid UTF-8. A Qt string
// made with QFile::decodeName turns every byte that is not into U+FFFD, and a file of that
// name then no longer opens. These two carry such a name through a QString and back
// unchanged: a byte that is no part of valid UTF-8 becomes the lone surrogate U+DC00 + byte
// (which valid UTF-8 never gives), and turns back into that byte.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zellupo {

// A file name's bytes as a Qt string that pathBytes turns back into the same bytes.
[[nodiscard]] QString pathFromBytes(std::string_view bytes);

// The bytes of a file name from pathFromBytes, or UTF-8 for any other name.
[[nodiscard]] std::string pathBytes(const QString& path);

}  // namespace zellupo
