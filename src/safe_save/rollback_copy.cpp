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
#include <initializer_list>
#include <utility>

#include "platform/home_folder.h"
#include "safe_save/private_folder.h"

namespace zellupo {
namespace {

constexpr std::string_view kMagic = "zellupo-rollback 2";
// The first format's copies hold no new content: they are left alone.
constexpr std::string_view kFirstMagic = "zellupo-rollback 1";
constexpr std::string_view kNamePrefix = "rollback-";
constexpr std::size_t kNameRandomLength = 12;
// The magic, six fields of " " + 16 hex digits, " " + 8 hex digits and "\n".
constexpr std::size_t kHeaderSize = kMagic.size() + std::size_t{6} * 17 + 9 + 1;
constexpr std::size_t kMaxPathLength = 4096;
// Copies whose file is no longer at its path are kept, as they may hold the only whole
// content of a file that lives on under another name. At most this many: beyond that the
// oldest go, so that leftovers of files long gone do not pile up without end.
constexpr std::size_t kKeptCopies = 16;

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

bool isCopyName(std::string_view name) {
    if (!name.starts_with(kNamePrefix)) return false;
    name.remove_prefix(kNamePrefix.size());
    return name.size() == kNameRandomLength && std::ranges::all_of(name, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// What became of one copy at the start.
enum class Settled {
    Done,        // nothing more to do: the copy goes
    Kept,        // its file is not at its path: the copy stays
    Unrestored,  // it should have been put back and could not: the copy stays
};

// The recovery rule: a copy is put back only onto the very file it was taken from, and
// only where that file holds a state the interrupted save itself can leave, torn between
// the old and the new content. A file with the old or the new content whole needs
// nothing; one with anything else was changed since, by the user, and is left alone.
Settled settle(const RollbackRecord& record) {
    const FileDescriptor file(
        ::open(record.target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        return errno == ENOENT || errno == ELOOP ? Settled::Kept : Settled::Unrestored;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        identityOf(file.get()) != record.identity) {
        return Settled::Kept;
    }
    const std::uint64_t longest = std::max(record.old.size(), record.updated.size());
    if (static_cast<std::uint64_t>(status.st_size) > longest) return Settled::Done;
    const std::optional<std::string> content = readUpTo(file.get(), longest);
    if (!content) return Settled::Unrestored;
    if (whatTheSaveLeft(*content, record.old, record.updated) != SaveLeft::Torn) {
        return Settled::Done;
    }
    return writeOver(file.get(), record.old) ? Settled::Done : Settled::Unrestored;
}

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

SaveLeft whatTheSaveLeft(std::string_view file, std::string_view old, std::string_view updated) {
    if (file == updated) return SaveLeft::New;
    if (file == old) return SaveLeft::Old;
    // The new content written as far as `written` reaches...
    const auto written =
        static_cast<std::size_t>(std::ranges::mismatch(file, updated).in1 - file.begin());
    // ...then what was there: the old content, then the zero bytes of the room taken.
    for (std::size_t i = written; i < file.size(); ++i) {
        if (file[i] != (i < old.size() ? old[i] : '\0')) return SaveLeft::SomethingElse;
    }
    // The file is as long as the old content, or the new as far as written, or the room.
    const bool length = file.size() == std::max(written, old.size()) ||
                        file.size() == std::max(updated.size(), old.size());
    return length ? SaveLeft::Torn : SaveLeft::SomethingElse;
}

RollbackCopy::RollbackCopy(FileDescriptor folder, FileDescriptor copy, std::string name,
                           std::string old)
    : m_folder(std::move(folder)),
      m_copy(std::move(copy)),
      m_name(std::move(name)),
      m_old(std::move(old)) {}

std::optional<RollbackCopy> RollbackCopy::make(int file, const std::string& path,
                                               std::string_view updated) {
    struct stat status {};
    if (::fstat(file, &status) != 0 ||
        static_cast<std::uint64_t>(status.st_size) > kInPlaceFileLimit ||
        updated.size() > kInPlaceFileLimit || path.size() > kMaxPathLength) {
        return std::nullopt;
    }
    const std::optional<FileIdentity> identity = identityOf(file);
    std::optional<std::string> old = readUpTo(file, kInPlaceFileLimit);
    std::optional<FileDescriptor> folder = openPrivateFolder(rollbackFolder(), true);
    if (!identity || !old || !folder) return std::nullopt;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = std::string(kNamePrefix) + unpredictableName();
        FileDescriptor copy(::openat(folder->get(), name.c_str(),
                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy.valid()) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        // Locked at once, and still under its name: a start-up that settled copies between
        // the two would have taken it for one cut short.
        struct stat mine {};
        struct stat there {};
        if (::flock(copy.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(copy.get(), &mine) != 0 ||
            ::fstatat(folder->get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            mine.st_ino != there.st_ino || mine.st_dev != there.st_dev) {
            continue;
        }
        const std::string text = rollbackCopyText({*identity, path, *old, std::string(updated)});
        RollbackCopy made(std::move(*folder), std::move(copy), std::move(name), std::move(*old));
        // The copy and its name must be on disk before the first byte in place.
        if (::fchmod(made.m_copy.get(), 0600) != 0 || !writeFromStart(made.m_copy.get(), text) ||
            ::fsync(made.m_copy.get()) != 0 || ::fsync(made.m_folder.get()) != 0) {
            made.discard();
            return std::nullopt;
        }
        return made;
    }
    return std::nullopt;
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

std::vector<UnrestoredCopy> restoreRollbackCopies(const std::string* onlyPath) {
    std::vector<UnrestoredCopy> unrestored;
    const std::string folderPath = rollbackFolder();
    const std::optional<FileDescriptor> folder = openPrivateFolder(folderPath, false);
    if (!folder) return unrestored;
    DIR* directory = ::fdopendir(::dup(folder->get()));
    if (directory == nullptr) return unrestored;
    bool removed = false;
    std::vector<std::pair<timespec, std::string>> kept;
    const auto remove = [&](const std::string& name) {
        removed = ::unlinkat(folder->get(), name.c_str(), 0) == 0 || removed;
    };
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (!isCopyName(name)) continue;
        const FileDescriptor copy(
            ::openat(folder->get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        // Only a copy this user's program wrote: the user's own, for the user alone, with no
        // second name through which someone else could have changed it.
        if (!copy.valid() || ::fstat(copy.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid() || (status.st_mode & 07777) != 0600 ||
            status.st_nlink != 1) {
            continue;
        }
        // Locked: a live save is using it.
        if (::flock(copy.get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat named {};
        if (::fstatat(folder->get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_ino != status.st_ino) {
            continue;
        }
        const std::optional<std::string> text =
            readUpTo(copy.get(), kHeaderSize + kMaxPathLength + 2 * kInPlaceFileLimit);
        if (!text || std::string_view(*text).starts_with(kFirstMagic)) continue;
        const std::optional<RollbackRecord> record = parseCopy(*text);
        if (!record) {
            remove(name);  // cut short before anything was written in place
            continue;
        }
        if (onlyPath != nullptr && record->target != *onlyPath) continue;
        switch (settle(*record)) {
            case Settled::Done:
                remove(name);
                break;
            case Settled::Kept:
                kept.emplace_back(status.st_mtim, name);
                break;
            case Settled::Unrestored:
                unrestored.push_back({record->target, (folderPath + "/").append(name)});
                break;
        }
    }
    ::closedir(directory);
    if (kept.size() > kKeptCopies) {
        std::ranges::sort(kept, [](const auto& a, const auto& b) {
            return std::pair(a.first.tv_sec, a.first.tv_nsec) >
                   std::pair(b.first.tv_sec, b.first.tv_nsec);
        });
        for (std::size_t i = kKeptCopies; i < kept.size(); ++i) remove(kept[i].second);
    }
    if (removed) ::fsync(folder->get());
    return unrestored;
}

}  // namespace zellupo
