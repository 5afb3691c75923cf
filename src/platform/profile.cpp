// The profile functions on a file: a fresh read for every call, and writes that replace
// the file whole through a temporary file, so a failed or interrupted save loses nothing.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "engine/error.h"

namespace zellupo {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    // Closes now and tells whether everything written reached the file.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The whole content of a regular file; nothing when it is absent, not a regular file or
// cannot be read. Never waits on a pipe or device.
std::optional<std::string> readFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) return content;
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t count = ::write(fd, data.data(), data.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Creates a new file beside `target` (hidden, unique name) for writing; the process's
// umask applies to its mode as to any new file.
std::optional<std::string> createTemporaryBeside(const std::string& target, int& fd) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string folder = target.substr(0, slash + 1);
    const std::string name = target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = folder + "." + name + ".tmp" + std::to_string(::getpid()) +
                                      "-" + std::to_string(counter++);
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return candidate;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// Replaces `target` with a file holding `content`: written and flushed to disk under a
// temporary name first, then renamed over the target in one step. `old` is the target's
// status when it exists; the new file takes its owner (where allowed) and permissions.
bool replaceFile(const std::string& target, std::string_view content, const struct stat* old) {
    int rawFd = -1;
    const std::optional<std::string> temporary = createTemporaryBeside(target, rawFd);
    if (!temporary) return false;
    FileDescriptor file(rawFd);
    bool done = writeAll(file.get(), content);
    if (done && old != nullptr) {
        // Only root may give a file away; for anyone else keeping owner and group is
        // either a no-op or not allowed, and the permissions are what matters.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(file.get(), old->st_uid, old->st_gid);
        }
        done = ::fchmod(file.get(), old->st_mode & 07777) == 0;
    }
    done = done && ::fsync(file.get()) == 0;
    done = file.close() && done;
    done = done && ::rename(temporary->c_str(), target.c_str()) == 0;
    if (!done) {
        ::unlink(temporary->c_str());
        return false;
    }
    // Make the rename itself durable; the new file is in place either way.
    const std::string folder = target.substr(0, target.rfind('/') + 1);
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
    return true;
}

}  // namespace

Profile::Profile(const std::string& fileName) : m_fullPath(fileName) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    if (!error) m_fullPath = absolute.string();
}

std::string Profile::readText(std::string_view section, std::string_view key,
                              std::string_view defaultText) const {
    const std::optional<std::string> content = readFile(m_fullPath);
    if (!content) return profileText({}, section, key, defaultText);
    return profileText(*content, section, key, defaultText);
}

std::int32_t Profile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    return profileInteger(readText(section, key, "")).value_or(defaultValue);
}

void Profile::writeText(std::string_view section, std::string_view key,
                        std::string_view value) const {
    const Error failure("Unable to write to " + m_fullPath);

    // Through a symbolic link the file it points to is replaced, and the link stays.
    std::string target = m_fullPath;
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        if (char* resolved = ::realpath(target.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }

    std::string content;
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists) {
        if (!S_ISREG(status.st_mode)) throw failure;
        // Renaming would get round a read-only file in a writable folder: the file itself
        // must be open to writing, as it would be for a write in place.
        FileDescriptor probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (!probe.valid()) throw failure;
        std::optional<std::string> old = readFile(target);
        if (!old) throw failure;  // its other lines would be lost
        content = std::move(*old);
    } else if (errno != ENOENT) {
        throw failure;
    }

    const std::string updated = withProfileValue(content, section, key, value);
    if (exists && updated == content) {
        // The file already says so: it stays untouched, saving a needless rewrite and
        // flush to disk. A folder where the write could not have been made still fails.
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        if (::access(folder.c_str(), W_OK | X_OK) != 0) throw failure;
        return;
    }
    if (!replaceFile(target, updated, exists ? &status : nullptr)) throw failure;
}

void Profile::writeInteger(std::string_view section, std::string_view key,
                           std::int32_t value) const {
    writeText(section, key, std::to_string(value));
}

}  // namespace zellupo
