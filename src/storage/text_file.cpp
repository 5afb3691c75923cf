#include "storage/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "core/error.h"
#include "safe_save/replace_file.h"
#include "storage/path_bytes.h"

namespace zellupo {
namespace {

// A device or a pipe has no content to lose: it is written as it is. Opened without
// blocking, so that a pipe nobody reads fails at once instead of holding the window.
void writeDirectly(const std::string& path, std::string_view text, const Error& cannotCreate) {
    FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) throw cannotCreate;
    if (!writeAll(file.get(), text) || !file.close()) throw Error(kStreamWriteError);
}

}  // namespace

void saveTextFile(const QString& fileName, std::string_view text) {
    const Error cannotCreate("Cannot create file " + fileName.toStdString());

    // Through a symbolic link the file it points to is saved, and the link stays.
    const std::optional<std::string> target = pathToWrite(pathBytes(fileName));
    if (!target) throw cannotCreate;

    struct stat status {};
    const bool exists = ::stat(target->c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) throw cannotCreate;
    if (exists && !S_ISREG(status.st_mode)) return writeDirectly(*target, text, cannotCreate);
    if (exists && !writableInPlace(*target)) throw cannotCreate;

    switch (replaceFile(*target, text, exists ? &status : nullptr)) {
        case ReplaceResult::Replaced:
            return;
        case ReplaceResult::CannotWrite:
            throw Error(kStreamWriteError);
        case ReplaceResult::CannotCreate:
            throw cannotCreate;
    }
}

}  // namespace zellupo
