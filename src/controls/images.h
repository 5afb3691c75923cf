// The program's own images, read from its resources, where the build stores them as raw
// pixels (controls/raw_image.h): reading them loads no image decoder and none of the
// toolkit's image-format plug-ins.
#pragma once

#include <QPixmap>
#include <QString>

namespace zellupo {

// The image at a resource path such as ":/zellupo/digits.pixels"; a null pixmap if there is
// none.
[[nodiscard]] QPixmap resourcePixmap(const QString& path);

}  // namespace zellupo
