// Build tool: writes an image (a file, or one of the toolkit's own resources) as raw pixels
// for the program's resources (src/widgets/raw_image_p.h).
//
// Usage: zellupo_raw_image INPUT OUTPUT
#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <cstdio>

#include "raw_image_p.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zellupo_raw_image INPUT OUTPUT\n");
        return 2;
    }
    // The toolkit's widget resources (the Fusion style's images) are there once its widget
    // library is loaded; naming one of its functions keeps the library linked.
    volatile auto keepWidgetsLinked = &QApplication::style;
    (void)keepWidgetsLinked;

    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    image.convertTo(zellupo::rawImageFormat(image));
    const zellupo::RawImageHeader header{static_cast<std::uint32_t>(image.width()),
                                         static_cast<std::uint32_t>(image.height()),
                                         static_cast<std::uint32_t>(image.format())};
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    const qsizetype rowBytes = static_cast<qsizetype>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() ||
        !output.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
