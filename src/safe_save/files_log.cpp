/*
 * Logs a line as a warning, decoding its bytes from the local encoding and adding no quotes.
 */
#include "safe_save/files_log.h"

#include <QString>

namespace zellupo {

Q_LOGGING_CATEGORY(lcFiles, "zellupo.files")

void tellFilesLog(const std::string& line) {
    qCWarning(lcFiles).noquote() << QString::fromLocal8Bit(line.data(),
                                                           static_cast<qsizetype>(line.size()));
}

}  // namespace zellupo
