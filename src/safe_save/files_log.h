// The files layer's diagnostics: why a save was refused (which folder and why, the size
// limit, a lock), and where the old content of a file a save left torn is kept. They go to
// standard error, as the program's other diagnostics do, as lines "zellupo.files: ...";
// the error boxes keep their short texts.
#pragma once

#include <QLoggingCategory>
#include <string>

namespace zellupo {

Q_DECLARE_LOGGING_CATEGORY(lcFiles)

// One line through the files layer's category, as a warning.
void tellFilesLog(const std::string& line);

}  // namespace zellupo
