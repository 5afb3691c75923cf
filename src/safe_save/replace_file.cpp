#include "safe_save/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "safe_save/files_log.h"
#include "safe_save/private_folder.h"
#include "safe_save/rollback_copy.h"

namespace zellupo {

namespace {

constexpr std::string_view kTemporaryInfix = ".tmp";
constexpr std::size_t kRandomPartLength = 12;

// The folder part of a path with its closing "/", or "" for a name in the current folder.
std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool allLettersAndDigits(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

// Whether a folder entry has the name of a temporary file for `name`: "." name ".tmp" and
// either twelve letters and digits or, as earlier versions named them, digits "-" digits.
bool isTemporaryName(std::string_view entry, std::string_view name) {
    if (!entry.starts_with('.')) return false;
    entry.remove_prefix(1);
    if (!entry.starts_with(name)) return false;
    entry.remove_prefix(name.size());
    if (!entry.starts_with(kTemporaryInfix)) return false;
    entry.remove_prefix(kTemporaryInfix.size());
    if (entry.size() == kRandomPartLength && allLettersAndDigits(entry)) return true;
    const std::size_t dash = entry.find('-');
    return dash != std::string_view::npos && allDigits(entry.substr(0, dash)) &&
           allDigits(entry.substr(dash + 1));
}

// Creates a new temporary file beside `target` for writing and locks it; its path, with
// the descriptor in `fd`. The process's umask applies to its mode as to any new file.
std::optional<std::string> createTemporaryBeside(const std::string& target, int& fd) {
    const std::string stem = folderOf(target) + "." + nameOf(target) + std::string(kTemporaryInfix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + unpredictableName();
        FileDescriptor file(
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.valid()) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
            // A later save that cleaned up between our open and our lock has taken the
            // file away: start again under a new name.
            struct stat mine {};
            struct stat there {};
            if (::fstat(file.get(), &mine) != 0 || ::lstat(candidate.c_str(), &there) != 0 ||
                !sameFile(mine, there)) {
                continue;
            }
        } else if (errno == EWOULDBLOCK) {
            continue;  // a cleaning save holds it for a moment and removes it
        }
        // Any other lock failure: a file system without locks; the file is ours all the same.
        fd = file.release();
        return candidate;
    }
    return std::nullopt;
}

// Whether the system's rule for links in shared folders is on; where it cannot be read,
// it is taken to be on, as most systems set it. (Read with read(2): the first C++ stream of
// a run sets up the stream locale, 0.4 MiB of a start's 29.8 MiB peak - the program's only
// stream outside the tests.)
bool protectedSymlinksOn() {
    const FileDescriptor setting(::open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC));
    char value = '1';
    if (!setting.valid() || ::read(setting.get(), &value, 1) != 1) return true;
    return value != '0';
}

// Writes content over the file `old` describes, at target, all or nothing: the old content
// goes to a rollback copy first; then the whole new text is written and the rest of the old
// text cut off, so that a full disk fails rather than leave a short file; a failure
// part-way puts the old content back from the copy.
ReplaceResult writeInPlace(const std::string& target, std::string_view content,
                           const struct stat& old) {
    FileDescriptor file(
        ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !sameFile(opened, old)) {
        return ReplaceResult::CannotCreate;
    }
    // Held until the file is closed: no other program reads it half written.
    switch (lockFile(file.get(), LOCK_EX)) {
        case LockResult::Locked:
            break;
        case LockResult::Busy:
            tellFilesLog("Cannot write " + target + " in place: another program holds it locked");
            return ReplaceResult::CannotCreate;
        case LockResult::Unsupported:
            tellFilesLog("Cannot write " + target +
                         " in place: it cannot be locked: " + std::strerror(errno));
            return ReplaceResult::CannotCreate;
    }
    std::optional<RollbackCopy> rollback = RollbackCopy::make(file.get(), target, content);
    if (!rollback) return ReplaceResult::CannotCreate;

    const auto size = static_cast<off_t>(content.size());
    if (size > 0) {
        // Where the file system can, take the room first: a full disk then fails here,
        // before a byte of the old text is gone.
        const int reserved = ::posix_fallocate(file.get(), 0, size);
        if (reserved == ENOSPC || reserved == EFBIG) {
            // Room may have been taken beyond the old end: give it back.
            (void)rollback->putBack(file.get());
            return ReplaceResult::CannotWrite;
        }
    }
    // The whole text first and the cut after: a file system that runs out of room fails
    // the write, before any of the old text is cut off.
    const bool written = writeAll(file.get(), content) && ::ftruncate(file.get(), size) == 0 &&
                         ::fsync(file.get()) == 0;
    if (!written) {
        // Whether or not the old content goes back, the save failed; a copy that could not
        // be put back stays, and the next start says where it is.
        (void)rollback->putBack(file.get());
        return ReplaceResult::CannotWrite;
    }
    rollback->discard();
    if (!file.close()) return ReplaceResult::CannotWrite;
    return ReplaceResult::Replaced;
}

}  // namespace

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t count = ::write(fd, data.data(), data.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            // A pipe or device opened without blocking is full: give its reader a while.
            pollfd ready{fd, POLLOUT, 0};
            int polled = 0;
            do {
                polled = ::poll(&ready, 1, kWriteStallMs);
            } while (polled < 0 && errno == EINTR);
            if (polled <= 0) return false;
            continue;
        }
        if (count == 0) return false;
        data.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

LockResult lockFile(int fd, int operation, int waitMs) {
    constexpr int kPollMs = 10;
    for (int waited = 0;; waited += kPollMs) {
        if (::flock(fd, operation | LOCK_NB) == 0) return LockResult::Locked;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return LockResult::Unsupported;
        if (waited >= waitMs) return LockResult::Busy;
        const timespec pause{0, kPollMs * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
}

bool writableInPlace(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    return file.valid();
}

bool mayFollowLink(const LinkFollowing& link) {
    if (!link.ruleOn || link.linkOwner == link.follower) return true;
    const bool shared = (link.folderMode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.folderOwner == link.linkOwner;
}

std::optional<std::string> pathToWrite(const std::string& path) {
    const bool ruleOn = protectedSymlinksOn();
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        const std::string folder = folderOf(current);
        struct stat folderStatus {};
        if (::stat(folder.empty() ? "." : folder.c_str(), &folderStatus) != 0 ||
            !mayFollowLink(
                {ruleOn, ::geteuid(), status.st_uid, folderStatus.st_uid, folderStatus.st_mode})) {
            return std::nullopt;
        }
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : folder + target;
    }
    return std::nullopt;
}

void removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string name = nameOf(target);
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr) return;
    while (const dirent* entry = ::readdir(directory)) {
        if (!isTemporaryName(entry->d_name, name)) continue;
        const std::string path = folder + entry->d_name;
        // Opened for writing, as its own save had it; never a link, never waiting on a pipe.
        FileDescriptor file(
            ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
            continue;
        }
        // Locked: a live save is writing it. Unlocked: its save is gone.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) ::unlink(path.c_str());
    }
    ::closedir(directory);
}

ReplaceResult replaceFile(const std::string& target, std::string_view content,
                          const struct stat* old) {
    removeStaleTemporaries(target);
    // A rename would part the file from its other names.
    if (old != nullptr && old->st_nlink > 1) return writeInPlace(target, content, *old);

    int rawFd = -1;
    errno = 0;
    const std::optional<std::string> temporary = createTemporaryBeside(target, rawFd);
    if (!temporary) {
        // A folder that takes no new file may still hold a file that can be written.
        if (old != nullptr && (errno == EACCES || errno == EPERM)) {
            return writeInPlace(target, content, *old);
        }
        return ReplaceResult::CannotCreate;
    }
    // The lock lasts until this descriptor closes, after the rename.
    FileDescriptor file(rawFd);

    if (old != nullptr) {
        // The new file must be the old one's owner's, as the old one was. Only root may
        // give a file away, so someone else's file (as in a sticky folder) is written in
        // place.
        struct stat made {};
        const bool sameOwner = ::fstat(file.get(), &made) == 0 && made.st_uid == old->st_uid &&
                               made.st_gid == old->st_gid;
        if (!sameOwner && ::fchown(file.get(), old->st_uid, old->st_gid) != 0) {
            ::unlink(temporary->c_str());
            file.close();
            return writeInPlace(target, content, *old);
        }
    }

    bool done = writeAll(file.get(), content);
    done = done && (old == nullptr || ::fchmod(file.get(), old->st_mode & 07777) == 0);
    done = done && ::fsync(file.get()) == 0;
    done = done && ::rename(temporary->c_str(), target.c_str()) == 0;
    if (!done) {
        ::unlink(temporary->c_str());
        return ReplaceResult::CannotWrite;
    }
    file.close();

    // Make the rename itself durable; the new file is in place either way.
    const std::string folder = folderOf(target);
    const FileDescriptor directory(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
    return ReplaceResult::Replaced;
}

}  // namespace zellupo
