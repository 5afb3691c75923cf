// The program's images as the build stores them: raw pixels behind a small header, so that
// the running program shows them without an image decoder (reading a PNG file makes the
// toolkit look through every image-format plug-in first, even when told the format).
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace zellupo {

// Width, height and QImage::Format of the pixels that follow, each in the build machine's
// byte order; the rows follow one another without padding.
struct RawImageHeader {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;
};

// The 32-bit format an image is stored in: the format that a pixmap made from it has.
[[nodiscard]] inline QImage::Format rawImageFormat(const QImage& image) {
    return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

}  // namespace zellupo
