#include "safe_save/rollback_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/home_folder.h"
#include "safe_save/files_log.h"
#include "safe_save/private_folder.h"

namespace zellupo {
namespace {

constexpr std::string_view kMagic = "zellupo-rollback 2";
// The first format's copies hold no new content: they are left alone.
constexpr std::string_view kFirstMagic = "zellupo-rollback 1";
constexpr std::string_view kNamePrefix = "rollback-";
constexpr std::string_view kKeptPrefix = "kept-";
constexpr std::size_t kNameRandomLength = 12;
// Of the file's name in a kept file's name: the rest of the 255 bytes a name may have.
constexpr std::size_t kKeptNameLength = 200;
// The magic, six fields of " " + 16 hex digits, " " + 8 hex digits and "\n".
constexpr std::size_t kHeaderSize = kMagic.size() + std::size_t{6} * 17 + 9 + 1;
constexpr std::size_t kMaxPathLength = 4096;

std::uint64_t fnv1a(std::initializer_list<std::string_view> parts) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::string_view part : parts) {
        for (const char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return hash;
}

std::optional<std::uint64_t> hexField(std::string_view text, std::size_t digits) {
    if (text.size() < digits + 1 || text.front() != ' ') return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text.substr(1, digits)) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

// The record a copy holds, when it is whole.
std::optional<RollbackRecord> parseCopy(std::string_view text) {
    if (text.size() < kHeaderSize || !text.starts_with(kMagic) || text[kHeaderSize - 1] != '\n') {
        return std::nullopt;
    }
    std::string_view header = text.substr(kMagic.size(), kHeaderSize - kMagic.size());
    std::array<std::uint64_t, 7> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t digits = i + 1 < fields.size() ? 16 : 8;
        const std::optional<std::uint64_t> value = hexField(header, digits);
        if (!value) return std::nullopt;
        fields[i] = *value;
        header.remove_prefix(digits + 1);
    }
    const auto [device, inode, birth, oldLength, newLength, hash, pathLength] = fields;
    text.remove_prefix(kHeaderSize);
    if (pathLength > kMaxPathLength || oldLength > kInPlaceFileLimit ||
        newLength > kInPlaceFileLimit || text.size() != pathLength + oldLength + newLength) {
        return std::nullopt;
    }
    RollbackRecord record;
    record.identity = {static_cast<dev_t>(device), static_cast<ino_t>(inode), birth};
    record.target = text.substr(0, pathLength);
    record.old = text.substr(pathLength, oldLength);
    record.updated = text.substr(pathLength + oldLength);
    if (fnv1a({record.target, record.old, record.updated}) != hash) return std::nullopt;
    return record;
}

// All that a file holds, when it holds at most `limit` bytes; nothing when it holds more
// or cannot be read.
std::optional<std::string> readUpTo(int fd, std::uint64_t limit) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || static_cast<std::uint64_t>(status.st_size) > limit) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        const ssize_t count =
            ::pread(fd, text.data() + filled, text.size() - filled, static_cast<off_t>(filled));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
        if (filled > limit) return std::nullopt;
        if (filled == text.size()) text.resize(text.size() * 2);
    }
    text.resize(filled);
    return text;
}

// Writes `content` into `file` from its start.
bool writeFromStart(int file, std::string_view content) {
    off_t offset = 0;
    for (std::string_view rest = content; !rest.empty();) {
        const ssize_t count = ::pwrite(file, rest.data(), rest.size(), offset);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        rest.remove_prefix(static_cast<std::size_t>(count));
        offset += count;
    }
    return true;
}

// Writes `content` over `file` from its start, cuts off the rest and flushes it.
bool writeOver(int file, std::string_view content) {
    return writeFromStart(file, content) &&
           ::ftruncate(file, static_cast<off_t>(content.size())) == 0 && ::fsync(file) == 0;
}

bool isRandomPart(std::string_view text) {
    return text.size() == kNameRandomLength && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

bool isCopyName(std::string_view name) {
    return name.starts_with(kNamePrefix) && isRandomPart(name.substr(kNamePrefix.size()));
}

// "kept-" + twelve letters and digits + "-" + the file's name.
bool isKeptName(std::string_view name) {
    if (!name.starts_with(kKeptPrefix)) return false;
    name.remove_prefix(kKeptPrefix.size());
    return name.size() > kNameRandomLength + 1 && isRandomPart(name.substr(0, kNameRandomLength)) &&
           name[kNameRandomLength] == '-';
}

// What a start does with one rollback copy.
enum class Settled {
    Delete,  // of no more use
    Keep,    // kept as it is, among the kept copies
    Leave,   // left for a later start
    Tell,    // the old content is kept for the user, who is told where
};

// The rule. A start never writes over the file; the copy is deleted only where the file at
// the copy's path is the very file copied and holds exactly one of the two contents whole:
//
//   the file at the copy's path                     the copy
//   --------------------------------------------    ----------------------------------------
//   gone, or another file (a different identity)    kept: it may hold the only whole content
//                                                   of a file that lives on under another name
//   held locked by another program's save           left for a later start
//   exactly the old content (nothing was written)   deleted
//   exactly the new content (the save finished)     deleted
//   anything else: torn by the save, edited since,  kept, and the user told where
//   or unreadable
Settled settle(const RollbackRecord& record) {
    const FileDescriptor file(
        ::open(record.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? Settled::Keep
                                                                     : Settled::Tell;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        identityOf(file.get()) != record.identity) {
        return Settled::Keep;
    }
    // A file system without locks has no save in place that could hold it.
    if (lockFile(file.get(), LOCK_SH, 0) == LockResult::Busy) return Settled::Leave;
    const std::optional<std::string> content =
        readUpTo(file.get(), std::max(record.old.size(), record.updated.size()));
    return content && (*content == record.old || *content == record.updated) ? Settled::Delete
                                                                             : Settled::Tell;
}

// The state folder, open, and what a start does in it.
class StateFolder {
public:
    StateFolder(std::string path, FileDescriptor folder)
        : m_path(std::move(path)), m_folder(std::move(folder)) {}

    // The names of the copies and the kept files, as the folder holds them now.
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> found;
        DIR* directory = ::fdopendir(::dup(m_folder.get()));
        if (directory == nullptr) return found;
        while (const dirent* entry = ::readdir(directory)) {
            if (isCopyName(entry->d_name) || isKeptName(entry->d_name)) {
                found.emplace_back(entry->d_name);
            }
        }
        ::closedir(directory);
        return found;
    }

    // The file of that name, open and locked, when it is one the user's program wrote: the
    // user's own, for the user alone, with no second name through which someone else could
    // have changed it, not held by a live save, and still under its name.
    [[nodiscard]] std::optional<FileDescriptor> openOwn(const std::string& name,
                                                        struct stat& status) const {
        FileDescriptor file(
            ::openat(m_folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat named {};
        if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid() || (status.st_mode & 07777) != 0600 ||
            status.st_nlink != 1 || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 ||
            ::fstatat(m_folder.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_ino != status.st_ino) {
            return std::nullopt;
        }
        return file;
    }

    void remove(const std::string& name) {
        m_changed = ::unlinkat(m_folder.get(), name.c_str(), 0) == 0 || m_changed;
    }

    // Keeps the old content of the copy `name` in a file of its own and tells the user
    // where; the copy then goes. Where that file cannot be made, the copy stays and is told
    // of instead (and again at the next start). The name kept, for the count of those kept.
    std::string keepForTheUser(const std::string& name, const RollbackRecord& record) {
        const std::string fileName = record.target.substr(record.target.rfind('/') + 1);
        std::string kept = std::string(kKeptPrefix) + unpredictableName() + "-" +
                           fileName.substr(0, kKeptNameLength);
        FileDescriptor file(::openat(m_folder.get(), kept.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        const bool written = file.valid() && ::fchmod(file.get(), 0600) == 0 &&
                             writeFromStart(file.get(), record.old) && ::fsync(file.get()) == 0;
        if (written) {
            remove(name);
        } else {
            if (file.valid()) ::unlinkat(m_folder.get(), kept.c_str(), 0);
            kept = name;
        }
        m_changed = true;
        tellFilesLog(record.target +
                     " holds neither what it held before a save in place nor what that save "
                     "wrote (the save was cut short, or the file was changed since): what it "
                     "held before is kept in " +
                     m_path + "/" + kept);
        return kept;
    }

    // Of the copies and files kept, only the newest kKeptCopies stay.
    void boundKept(std::vector<std::pair<timespec, std::string>> kept) {
        if (kept.size() <= kKeptCopies) return;
        std::ranges::sort(kept, [](const auto& a, const auto& b) {
            return std::pair(a.first.tv_sec, a.first.tv_nsec) >
                   std::pair(b.first.tv_sec, b.first.tv_nsec);
        });
        for (std::size_t i = kKeptCopies; i < kept.size(); ++i) remove(kept[i].second);
    }

    ~StateFolder() {
        if (m_changed) ::fsync(m_folder.get());
    }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

private:
    std::string m_path;
    FileDescriptor m_folder;
    bool m_changed = false;
};

}  // namespace

std::string rollbackFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/zellupo";
    return homeFolder() + "/.local/state/zellupo";
}

std::string unpredictableName() {
    static constexpr std::string_view kAlphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::array<unsigned char, kNameRandomLength> random{};
    std::size_t filled = 0;
    while (filled < random.size()) {
        const ssize_t count = ::getrandom(random.data() + filled, random.size() - filled, 0);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) std::abort();  // the kernel has no random source: nothing is safe
        filled += static_cast<std::size_t>(count);
    }
    std::string name;
    // 62 letters and digits: 256 % 62 leaves a slight bias, of no use to a guesser.
    for (const unsigned char byte : random) name += kAlphabet[byte % kAlphabet.size()];
    return name;
}

std::optional<FileIdentity> identityOf(int fd) {
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &status) != 0) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.device = ::makedev(status.stx_dev_major, status.stx_dev_minor);
    identity.inode = status.stx_ino;
    if ((status.stx_mask & STATX_BTIME) != 0) {
        identity.birthNs =
            static_cast<unsigned long long>(status.stx_btime.tv_sec) * 1000000000ULL +
            status.stx_btime.tv_nsec;
    }
    return identity;
}

std::string rollbackCopyText(const RollbackRecord& record) {
    std::array<char, kHeaderSize + 1> header{};
    std::snprintf(header.data(), header.size(),
                  "%s %016" PRIx64 " %016" PRIx64 " %016llx %016" PRIx64 " %016" PRIx64
                  " %016" PRIx64 " %08" PRIx32 "\n",
                  kMagic.data(), static_cast<std::uint64_t>(record.identity.device),
                  static_cast<std::uint64_t>(record.identity.inode), record.identity.birthNs,
                  static_cast<std::uint64_t>(record.old.size()),
                  static_cast<std::uint64_t>(record.updated.size()),
                  fnv1a({record.target, record.old, record.updated}),
                  static_cast<std::uint32_t>(record.target.size()));
    std::string text(header.data(), kHeaderSize);
    text += record.target;
    text += record.old;
    text += record.updated;
    return text;
}

RollbackCopy::RollbackCopy(FileDescriptor folder, FileDescriptor copy, std::string name,
                           std::string old)
    : m_folder(std::move(folder)),
      m_copy(std::move(copy)),
      m_name(std::move(name)),
      m_old(std::move(old)) {}

std::optional<RollbackCopy> RollbackCopy::make(int file, const std::string& path,
                                               std::string_view updated) {
    const auto refuse = [&path](const std::string& why) {
        tellFilesLog("Cannot write " + path + " in place: " + why);
        return std::nullopt;
    };
    const std::string limit = std::to_string(kInPlaceFileLimit >> 20) + " MiB";
    struct stat status {};
    if (::fstat(file, &status) != 0) return refuse(std::strerror(errno));
    if (static_cast<std::uint64_t>(status.st_size) > kInPlaceFileLimit) {
        return refuse("it is larger than " + limit);
    }
    if (updated.size() > kInPlaceFileLimit)
        return refuse("its new content is larger than " + limit);
    if (path.size() > kMaxPathLength) return refuse("its path is too long");
    const std::optional<FileIdentity> identity = identityOf(file);
    std::optional<std::string> old = readUpTo(file, kInPlaceFileLimit);
    if (!identity || !old) return refuse("it cannot be read");
    const std::string folderPath = rollbackFolder();
    std::string refusal;
    std::optional<FileDescriptor> folder = openPrivateFolder(folderPath, true, &refusal);
    if (!folder) return refuse("no copy of it can be kept in " + folderPath + ": " + refusal);
    const auto cannotCopy = [&](const std::string& name) {
        const std::string why = std::strerror(errno);
        return refuse("its copy " + folderPath + "/" + name + " " + why);
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = std::string(kNamePrefix) + unpredictableName();
        FileDescriptor copy(::openat(folder->get(), name.c_str(),
                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy.valid()) {
            if (errno == EEXIST) continue;
            return cannotCopy("cannot be made:");
        }
        // Locked at once, and still under its name: a start-up that settled copies between
        // the two takes it for one cut short and removes it; then another name is tried.
        if (::flock(copy.get(), LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::unlinkat(folder->get(), name.c_str(), 0);
            if (error == EWOULDBLOCK) continue;
            errno = error;
            return cannotCopy("cannot be locked:");
        }
        struct stat mine {};
        struct stat there {};
        if (::fstat(copy.get(), &mine) != 0 ||
            ::fstatat(folder->get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            mine.st_ino != there.st_ino || mine.st_dev != there.st_dev) {
            continue;
        }
        const std::string text = rollbackCopyText({*identity, path, *old, std::string(updated)});
        RollbackCopy made(std::move(*folder), std::move(copy), name, std::move(*old));
        // The copy and its name must be on disk before the first byte in place.
        if (::fchmod(made.m_copy.get(), 0600) != 0 || !writeFromStart(made.m_copy.get(), text) ||
            ::fsync(made.m_copy.get()) != 0 || ::fsync(made.m_folder.get()) != 0) {
            const int error = errno;
            made.discard();
            errno = error;
            return cannotCopy("cannot be written to disk:");
        }
        return made;
    }
    return refuse("no name for its copy is free in " + folderPath);
}

bool RollbackCopy::putBack(int file) {
    if (!writeOver(file, m_old)) return false;
    discard();
    return true;
}

void RollbackCopy::discard() {
    if (m_name.empty()) return;
    // Flushed, so that the copy does not outlive the save for long; should it, the next
    // start finds the new content whole and only removes it.
    if (::unlinkat(m_folder.get(), m_name.c_str(), 0) == 0) ::fsync(m_folder.get());
    m_name.clear();
    m_copy.close();
}

void settleRollbackCopies() {
    const std::string folderPath = rollbackFolder();
    std::optional<FileDescriptor> opened = openPrivateFolder(folderPath, false);
    if (!opened) return;
    StateFolder folder(folderPath, std::move(*opened));
    std::vector<std::pair<timespec, std::string>> kept;
    for (const std::string& name : folder.names()) {
        struct stat status {};
        const std::optional<FileDescriptor> file = folder.openOwn(name, status);
        if (!file) continue;
        if (isKeptName(name)) {
            kept.emplace_back(status.st_mtim, name);
            continue;
        }
        const std::optional<std::string> text =
            readUpTo(file->get(), kHeaderSize + kMaxPathLength + 2 * kInPlaceFileLimit);
        if (!text || std::string_view(*text).starts_with(kFirstMagic)) continue;
        const std::optional<RollbackRecord> record = parseCopy(*text);
        if (!record) {
            folder.remove(name);  // cut short before anything was written in place
            continue;
        }
        switch (settle(*record)) {
            case Settled::Delete:
                folder.remove(name);
                break;
            case Settled::Keep:
                kept.emplace_back(status.st_mtim, name);
                break;
            case Settled::Leave:
                break;
            case Settled::Tell: {
                timespec now{};
                ::clock_gettime(CLOCK_REALTIME, &now);
                kept.emplace_back(now, folder.keepForTheUser(name, *record));
                break;
            }
        }
    }
    folder.boundKept(std::move(kept));
}

}  // namespace zellupo
