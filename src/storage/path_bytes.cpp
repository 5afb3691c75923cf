#include "storage/path_bytes.h"

#include "storage/utf16.h"

namespace zellupo {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence that starts bytes, without the lone surrogates
// that no valid file name holds, or 0 when there is none; its code point in `code`.
std::size_t validUtf8Sequence(std::string_view bytes, char32_t& code) {
    const std::size_t length = utf8Sequence(bytes, code);
    return code >= 0xD800 && code <= 0xDFFF ? 0 : length;
}

}  // namespace

QString pathFromBytes(std::string_view bytes) {
    QString path;
    path.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        char32_t code = 0;
        std::size_t length = validUtf8Sequence(bytes, code);
        if (length == 0) {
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
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() &&
            QChar::isLowSurrogate(path[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, path[++i].unicode()));
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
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
