// The program's own images, read from its resources. They are all PNG files: they are read
// as such, so that reading them never loads the toolkit's image-format plug-ins (which it
// would otherwise load, every one of them, to guess the format).
#pragma once

#include <QPixmap>
#include <QString>

namespace zellupo {

[[nodiscard]] QPixmap resourcePixmap(const QString& path);

}  // namespace zellupo
