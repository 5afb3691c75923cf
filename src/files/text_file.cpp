#include "files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <optional>
#include <string>

#include "engine/error.h"
#include "files/replace_file.h"

namespace zellupo {
namespace {

// A device or a pipe has no content to lose: it is written as it is.
void writeDirectly(const std::string& path, std::string_view text, const Error& cannotCreate) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!file.valid()) throw cannotCreate;
    if (!writeAll(file.get(), text) || !file.close()) throw Error(kStreamWriteError);
}

// A writable file in a folder that takes no new file cannot be replaced by a rename: it is
// written over in place. The room for the whole text is taken first, so that a full disk
// fails before the old text is touched.
void overwriteInPlace(const std::string& path, std::string_view text, const Error& cannotCreate) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!file.valid()) throw cannotCreate;
    const auto size = static_cast<off_t>(text.size());
    if (size > 0) {
        const int reserved = ::posix_fallocate(file.get(), 0, size);
        if (reserved == ENOSPC || reserved == EFBIG) throw Error(kStreamWriteError);
    }
    if (!writeAll(file.get(), text) || ::ftruncate(file.get(), size) != 0 ||
        ::fsync(file.get()) != 0 || !file.close()) {
        throw Error(kStreamWriteError);
    }
}

}  // namespace

void saveTextFile(const QString& fileName, std::string_view text) {
    const Error cannotCreate("Cannot create file " + fileName.toStdString());

    // Through a symbolic link the file it points to is saved, and the link stays.
    const std::optional<std::string> target = linkTarget(QFile::encodeName(fileName).toStdString());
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
            if (!exists) throw cannotCreate;
            overwriteInPlace(*target, text, cannotCreate);
    }
}

}  // namespace zellupo
