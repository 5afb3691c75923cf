// The profile functions on a file: a fresh read for every call (one for several keys), kept
// for a later edit when asked, and writes that replace the file whole through a temporary
// file, so a failed or interrupted save loses nothing.
#include "storage/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "core/error.h"
#include "safe_save/files_log.h"
#include "safe_save/replace_file.h"

namespace zellupo {
namespace {

// The whole content of a regular file; nothing when it is absent, not a regular file, larger
// than kProfileFileLimit or cannot be read. Never waits on a pipe or device. `status`
// receives the file's status as the read began. Read under a shared lock: a save in place
// of another program holds the file locked while it writes (replace_file.h), and what it
// has half written is not read; when it still holds it after kLockWaitMs, nothing is read,
// and `locked`, when given, says so.
std::optional<std::string> readFile(const std::string& path, struct stat& status,
                                    bool* locked = nullptr) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) return std::nullopt;
    // A file system without locks has no save in place that could hold it.
    if (lockFile(file.get(), LOCK_SH) == LockResult::Busy) {
        tellFilesLog(path + " is not read: another program holds it locked");
        if (locked != nullptr) *locked = true;
        return std::nullopt;
    }
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > kProfileFileLimit) {
        return std::nullopt;
    }
    // One byte more than its size, so that a file that grows meanwhile is read on to its end
    // - or to the limit.
    std::string content(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == content.size()) content.resize(2 * content.size());
        const ssize_t count = ::read(file.get(), content.data() + size, content.size() - size);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        size += static_cast<std::size_t>(count);
        if (size > kProfileFileLimit) return std::nullopt;
    }
    content.resize(size);
    return content;
}

std::optional<std::string> readFile(const std::string& path) {
    struct stat ignored {};
    return readFile(path, ignored);
}

std::chrono::nanoseconds sinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::optional<std::uint64_t> oversizeProfileFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) <= kProfileFileLimit) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

struct ProfileSnapshot::Version {
    std::string bytes;
    struct stat status;

    // Whether the file that `now` describes is still this version.
    [[nodiscard]] bool isCurrent(const struct stat& now) const {
        return now.st_dev == status.st_dev && now.st_ino == status.st_ino &&
               now.st_size == status.st_size && sameTime(now.st_mtim, status.st_mtim) &&
               sameTime(now.st_ctim, status.st_ctim);
    }
};

// A relative name is taken from the current folder as it is now.
Profile::Profile(const std::string& fileName) : m_fullPath(fileName) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    if (!error) m_fullPath = absolute.string();
}

std::vector<std::optional<std::int32_t>> Profile::readIntegers(
    std::string_view section, const std::vector<std::string_view>& keys,
    ProfileSnapshot* keep) const {
    const std::chrono::nanoseconds began = std::chrono::system_clock::now().time_since_epoch();
    struct stat status {};
    bool locked = false;
    std::optional<std::string> content = readFile(m_fullPath, status, &locked);
    if (keep != nullptr) {
        keep->m_version.reset();
        keep->m_locked = locked;
    }
    std::vector<std::optional<std::int32_t>> numbers(keys.size());
    if (!content) return numbers;
    const std::vector<std::optional<std::string>> values =
        findProfileValues(*content, section, keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (values[i]) numbers[i] = profileInteger(values[i]->substr(0, kProfileTextLimit));
    }
    // Only a file that had settled before the read is sure to show any later change in
    // its change time.
    if (keep != nullptr && sinceEpoch(status.st_ctim) + keep->m_settleTime <= began &&
        content->size() == static_cast<std::size_t>(status.st_size)) {
        keep->m_version = std::make_shared<const ProfileSnapshot::Version>(
            ProfileSnapshot::Version{std::move(*content), status});
    }
    return numbers;
}

void ProfileEdit::writeText(std::string_view section, std::string_view key,
                            std::string_view value) {
    m_writes.push_back({std::string(section), std::string(key), std::string(value)});
}

void ProfileEdit::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    writeText(section, key, std::to_string(value));
}

void ProfileEdit::commit() const {
    // Made only when it is thrown: a save that succeeds makes no exception object.
    const auto failure = [this] { return Error("Unable to write to " + m_fullPath); };

    const std::optional<std::string> target = pathToWrite(m_fullPath);
    if (!target) throw failure();

    std::optional<std::string> old;
    std::string_view content;
    struct stat status {};
    const bool exists = ::stat(target->c_str(), &status) == 0;
    if (exists) {
        if (!S_ISREG(status.st_mode)) throw failure();
        if (!writableInPlace(*target)) throw failure();
        if (m_earlier.m_version != nullptr && m_earlier.m_version->isCurrent(status)) {
            content = m_earlier.m_version->bytes;
        } else {
            old = readFile(*target);
            if (!old) throw failure();  // its other lines would be lost
            content = *old;
        }
    } else if (errno != ENOENT) {
        throw failure();
    }

    if (exists && holdsProfileValues(content, m_writes)) {
        // The file already says so: it stays untouched, saving a needless rewrite and
        // flush to disk. It may be written (checked above), in place if not otherwise.
        removeStaleTemporaries(*target);
        return;
    }
    const std::string updated = withProfileValues(content, m_writes);
    if (replaceFile(*target, updated, exists ? &status : nullptr) != ReplaceResult::Replaced) {
        throw failure();
    }
}

}  // namespace zellupo
