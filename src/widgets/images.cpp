#include "widgets/images.h"

#include <QResource>
#include <cstring>

#include "raw_image_p.h"

namespace zellupo {

QPixmap resourcePixmap(const QString& path) {
    // The build stores the pixels uncompressed, in the program itself for as long as it
    // runs: the image is made over them where they lie, with no copy of the resource first.
    // An image that only a scaled display needs is stored compressed, and unpacked here.
    const QResource resource(path);
    if (!resource.isValid()) return {};
    QByteArray unpacked;
    const auto* bytes = resource.data();
    qint64 size = resource.size();
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        unpacked = resource.uncompressedData();
        bytes = reinterpret_cast<const uchar*>(unpacked.constData());
        size = unpacked.size();
    }
    RawImageHeader header{};
    if (size < static_cast<qint64>(sizeof header)) return {};
    std::memcpy(&header, bytes, sizeof header);
    const auto format = static_cast<QImage::Format>(header.format);
    const qsizetype rowBytes = static_cast<qsizetype>(header.width) * 4;
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        header.width > 4096 || header.height > 4096 ||
        size != static_cast<qint64>(sizeof header) + rowBytes * header.height) {
        return {};
    }
    const QImage image(bytes + sizeof header, static_cast<int>(header.width),
                       static_cast<int>(header.height), rowBytes, format);
    // Unpacked pixels go with `unpacked`: the pixmap takes a copy of its own.
    return QPixmap::fromImage(unpacked.isNull() ? image : image.copy());
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(resourcePixmap(QStringLiteral(":/zellupo/zellupo-%1.pixels").arg(size)));
    }
    return icon;
}

}  // namespace zellupo
