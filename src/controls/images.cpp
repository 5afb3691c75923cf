#include "controls/images.h"

#include <QImageReader>

namespace zellupo {

QPixmap resourcePixmap(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(resourcePixmap(QStringLiteral(":/zellupo/zellupo-%1.png").arg(size)));
    }
    return icon;
}

}  // namespace zellupo
