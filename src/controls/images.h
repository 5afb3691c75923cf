// The program's own images, read from its resources, where the build stores them as raw
// pixels (controls/raw_image.h): reading them loads no image decoder and none of the
// toolkit's image-format plug-ins.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zellupo {

// The image at a resource path such as ":/zellupo/digits.pixels"; a null pixmap if there is
// none.
[[nodiscard]] QPixmap resourcePixmap(const QString& path);

// The program's icon at every size a desktop asks for, 16 to 256 pixels (a task bar on a
// large screen takes the large ones). Made from pixmaps: an icon made from a file name would
// first look for icon engine plug-ins, which costs more at start-up than the whole icon.
[[nodiscard]] QIcon programIcon();

}  // namespace zellupo
