// The program's own images, read from its resources. They are all PNG files: they are read
// as such, so that reading them never loads the toolkit's image-format plug-ins (which it
// would otherwise load, every one of them, to guess the format).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zellupo {

[[nodiscard]] QPixmap resourcePixmap(const QString& path);

// The program's icon at every size a desktop asks for, 16 to 256 pixels (a task bar on a
// large screen takes the large ones). Made from pixmaps: an icon made from a file name would
// first look for icon engine plug-ins, which costs more at start-up than the whole icon.
[[nodiscard]] QIcon programIcon();

}  // namespace zellupo
