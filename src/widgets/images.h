// The program's own images, read from its resources, where the build stores them as raw
// pixels (widgets/raw_image_p.h): reading them loads no image decoder and none of the
// toolkit's image-format plug-ins. The pixels that only a scaled display needs (the
// double-size digits) are stored compressed, and unpacked when they are first read.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zellupo {

// The image at a resource path such as ":/zellupo/digits.pixels"; a null pixmap if there is
// none.
[[nodiscard]] QPixmap resourcePixmap(const QString& path);

// The program's icon at the sizes a window shows it at, 16 to 64 pixels: the title bar, a
// task bar, the window switcher. The larger ones (128 and 256) are installed into the icon
// theme with the desktop entry, where task bars and launchers on large screens take them;
// every window shown would otherwise send them to the display too. Made from pixmaps: an
// icon made from a file name would first look for icon engine plug-ins, which costs more at
// start-up than the whole icon.
[[nodiscard]] QIcon programIcon();

}  // namespace zellupo
