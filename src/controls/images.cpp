/*
 * Turns raw-pixel resources into pixmaps: each holds a header with width, height and format, then
 * rows of four-byte pixels. The window icon is assembled from seven such images.
 */
#include "controls/images.h"

#include <QResource>
#include <cstring>

#include "controls/raw_image.h"

namespace zellupo {

QPixmap resourcePixmap(const QString& path) {
    const QByteArray bytes = QResource(path).uncompressedData();
    RawImageHeader header{};
    // A path without a resource yields no bytes and leaves here as a null pixmap, before the
    // header is copied.
    if (bytes.size() < static_cast<qsizetype>(sizeof header)) return {};
    std::memcpy(&header, bytes.constData(), sizeof header);
    const auto format = static_cast<QImage::Format>(header.format);
    const qsizetype rowBytes = static_cast<qsizetype>(header.width) * 4;
    // The length must match exactly: a 16 by 16 image needs the header plus 1024 bytes, so the row
    // copies below stay inside the data.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        header.width > 4096 || header.height > 4096 ||
        bytes.size() != static_cast<qsizetype>(sizeof header) + rowBytes * header.height) {
        return {};
    }
    QImage image(static_cast<int>(header.width), static_cast<int>(header.height), format);
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(image.scanLine(y), bytes.constData() + sizeof header + rowBytes * y,
                    static_cast<std::size_t>(rowBytes));
    }
    return QPixmap::fromImage(std::move(image));
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(resourcePixmap(QStringLiteral(":/zellupo/zellupo-%1.pixels").arg(size)));
    }
    return icon;
}

}  // namespace zellupo
