/*
 * Writes a text to a file through POSIX calls, reporting a failed open, write or close as an
 * Error.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <utility>

#include "engine/error.h"

namespace zellupo {
namespace {

// Owns one descriptor and closes it even when an exception leaves the scope; copying is barred so
// that it is not closed twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    // Closes the file and tells whether that went well (the last buffered data may fail here).
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    // Set to -1 by close(), so the destructor then does nothing.
    int m_fd;
};

}  // namespace

void saveTextFile(const QString& fileName, std::string_view text) {
    FileDescriptor file(::open(QFile::encodeName(fileName).constData(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) throw Error("Cannot create file " + fileName.toStdString());

    while (!text.empty()) {
        const ssize_t written = ::write(file.get(), text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, or the loop could spin without progress.
        if (written <= 0) throw Error(kStreamWriteError);
        // write may take only part of the text; the rest goes out next round.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!file.close()) throw Error(kStreamWriteError);
}

}  // namespace zellupo
