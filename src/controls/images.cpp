#include "controls/images.h"

#include <QImageReader>

namespace zellupo {

QPixmap resourcePixmap(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace zellupo
