/*
 * Keeps a file's old content in a separate copy while the file is written in place, so that it can
 * be put back after a failure or a crash. A copy holds a fixed-size header, the file's path and
 * its content, in that order. RollbackCopy::make writes one and holds it locked; afterwards
 * putBack restores from it or discard removes it. Copies that a dead process left behind are found
 * by restoreRollbackCopies, which tells them from live ones by the lock. Both ways back go through
 * readWholeCopy and writeBack, so the file is not touched before the copy's length and hash have
 * been checked.
 */
#include "files/rollback_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "files/home_folder.h"

namespace zellupo {
namespace {

constexpr std::string_view kMagic = "zellupo-rollback 1";
constexpr std::string_view kNamePrefix = "rollback-";
// unpredictableName makes names of this length and isCopyName accepts no other, so changing it
// orphans copies already on disk.
constexpr std::size_t kNameRandomLength = 12;
// The magic, five fields of " " + 16 hex digits, " " + 8 hex digits and "\n".
constexpr std::size_t kHeaderSize = kMagic.size() + std::size_t{5} * 17 + 9 + 1;
constexpr std::size_t kChunk = std::size_t{64} * 1024;

// The numbers at the start of a copy. The hash covers the path followed by the content, not the
// header itself; pathLength tells where the content begins. With the 113-byte header and a path of
// 6 bytes, the content starts at offset 119.
struct Header {
    FileIdentity identity;
    std::uint64_t contentLength = 0;
    std::uint64_t hash = 0;
    std::uint32_t pathLength = 0;
};

// A running 64-bit FNV-1a hash. How the bytes are split between calls does not matter: "ab" then
// "c" gives the same value as "abc", so path and content can be fed in chunks of any size.
class Fnv1a {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            // Without the cast, a byte from 0x80 up would be sign-extended where char is signed
            // and flip the upper bits too, giving another hash for the same file.
            m_hash = (m_hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    [[nodiscard]] std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

// Every field has a fixed width, so the header's size is known before its values are. make relies
// on this when it writes path and content first and the header last. The format must stay in step
// with kHeaderSize and parseHeader.
std::string headerText(const Header& header) {
    // The extra byte takes snprintf's terminating zero, which is left out of the returned text.
    std::array<char, kHeaderSize + 1> text{};
    std::snprintf(text.data(), text.size(),
                  "%s %016" PRIx64 " %016" PRIx64 " %016llx %016" PRIx64 " %016" PRIx64
                  " %08" PRIx32 "\n",
                  kMagic.data(), static_cast<std::uint64_t>(header.identity.device),
                  static_cast<std::uint64_t>(header.identity.inode), header.identity.birthNs,
                  header.contentLength, header.hash, header.pathLength);
    return {text.data(), kHeaderSize};
}

// Reads one field, a space and then exactly `digits` hex digits, from the start of the text. With
// 4 digits, " 001f" gives 1 * 16 + 15 = 31. Upper-case digits are refused, since headerText writes
// none. Up to 16 digits fit the result without overflow.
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

// The inverse of headerText. The exact size, the magic and the closing newline are checked first,
// then the fields are taken in the order they were written.
std::optional<Header> parseHeader(std::string_view text) {
    if (text.size() != kHeaderSize || !text.starts_with(kMagic) || text.back() != '\n') {
        return std::nullopt;
    }
    text.remove_prefix(kMagic.size());
    std::array<std::uint64_t, 5> fields{};
    for (std::uint64_t& field : fields) {
        const std::optional<std::uint64_t> value = hexField(text, 16);
        if (!value) return std::nullopt;
        field = *value;
        // One space and 16 digits, the field just read.
        text.remove_prefix(17);
    }
    const std::optional<std::uint64_t> pathLength = hexField(text, 8);
    if (!pathLength) return std::nullopt;
    Header header;
    header.identity = {static_cast<dev_t>(fields[0]), static_cast<ino_t>(fields[1]), fields[2]};
    header.contentLength = fields[3];
    header.hash = fields[4];
    header.pathLength = static_cast<std::uint32_t>(*pathLength);
    return header;
}

// Reads exactly `size` bytes or fails; reaching the end of the file early counts as a failure. The
// offset is explicit, so the descriptor's own position is neither used nor moved.
bool readAllAt(int fd, char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t count = ::pread(fd, data, size, offset);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        data += count;
        size -= static_cast<std::size_t>(count);
        offset += count;
    }
    return true;
}

// Goes on after a short write from where it stopped. Like readAllAt, it leaves the descriptor's
// position alone.
bool writeAllAt(int fd, std::string_view data, off_t offset) {
    while (!data.empty()) {
        const ssize_t count = ::pwrite(fd, data.data(), data.size(), offset);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(count));
        offset += count;
    }
    return true;
}

// Copies `length` bytes from `from` at `fromOffset` to `to` at `toOffset`, or up to the end of
// `from` when `length` is nothing; the number of bytes copied, fed to `hash` as well, or
// nothing on a failure.
std::optional<std::uint64_t> copyBytes(int from, off_t fromOffset, int to, off_t toOffset,
                                       std::optional<std::uint64_t> length, Fnv1a* hash) {
    std::string buffer(kChunk, '\0');
    std::uint64_t copied = 0;
    for (;;) {
        // With a length of 100000, the first round asks for 65536 bytes and the second for the
        // remaining 34464; the third finds the count reached and returns. Bytes beyond the length
        // are never read.
        std::size_t wanted = kChunk;
        if (length) {
            if (copied == *length) return copied;
            wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, *length - copied));
        }
        const ssize_t count =
            ::pread(from, buffer.data(), wanted, fromOffset + static_cast<off_t>(copied));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) {
            if (length) return std::nullopt;  // shorter than it says
            return copied;
        }
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
        if (hash != nullptr) hash->add(chunk);
        // A negative `to` means that the bytes are only hashed, which is how readWholeCopy checks
        // a copy.
        if (to >= 0 && !writeAllAt(to, chunk, toOffset + static_cast<off_t>(copied))) {
            return std::nullopt;
        }
        copied += static_cast<std::uint64_t>(count);
    }
}

// Makes the folder and any missing folder above it, each new one for the user alone.
bool makeFolders(const std::string& folder) {
    // The search starts after the leading slash: "/a/b" makes "/a", then, with no slash left, the
    // whole path "/a/b".
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the last part is checked
    // to be a folder.
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A new or removed name is an entry in the folder, which needs its own flush to survive a crash;
// flushing the file alone does not cover it.
void syncFolder(const std::string& folder) {
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
}

// Keeps restoreRollbackCopies, which deletes files, away from anything in the folder that is not
// named the way make names its copies.
bool isCopyName(std::string_view name) {
    if (!name.starts_with(kNamePrefix)) return false;
    name.remove_prefix(kNamePrefix.size());
    if (name.size() != kNameRandomLength) return false;
    for (const char c : name) {
        const bool alphanumeric =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return false;
    }
    return true;
}

// A copy as found on disk: its header and path, when it is whole.
struct FoundCopy {
    Header header;
    std::string target;
};

// Accepts a copy only when the header parses, the file's size is exactly the sum of its parts and
// the hash matches. A 6-byte path and 10 bytes of content need 113 + 6 + 10 = 129 bytes. A copy
// cut short while being made fails here.
std::optional<FoundCopy> readWholeCopy(int copy) {
    struct stat status {};
    if (::fstat(copy, &status) != 0) return std::nullopt;
    std::string headerBytes(kHeaderSize, '\0');
    if (!readAllAt(copy, headerBytes.data(), kHeaderSize, 0)) return std::nullopt;
    const std::optional<Header> header = parseHeader(headerBytes);
    if (!header || static_cast<std::uint64_t>(status.st_size) !=
                       kHeaderSize + header->pathLength + header->contentLength) {
        return std::nullopt;
    }
    std::string target(header->pathLength, '\0');
    if (!readAllAt(copy, target.data(), target.size(), kHeaderSize)) return std::nullopt;
    Fnv1a hash;
    // Path first, then content: the same order as in make, or no hash would match.
    hash.add(target);
    if (!copyBytes(copy, static_cast<off_t>(kHeaderSize + target.size()), -1, 0,
                   header->contentLength, &hash) ||
        hash.value() != header->hash) {
        return std::nullopt;
    }
    return FoundCopy{*header, std::move(target)};
}

// Writes the content of a whole copy over `file` from its start and cuts off the rest.
bool writeBack(int copy, const Header& header, int file) {
    const auto contentOffset = static_cast<off_t>(kHeaderSize + header.pathLength);
    // The file is flushed before success is reported, because callers remove the copy next.
    // Cutting comes after writing: 10 bytes put back over a file of 25 leave 10.
    return copyBytes(copy, contentOffset, file, 0, header.contentLength, nullptr) &&
           ::ftruncate(file, static_cast<off_t>(header.contentLength)) == 0 && ::fsync(file) == 0;
}

}  // namespace

std::string rollbackFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is ignored and the folder below the home folder is used instead.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/zellupo";
    return homeFolder() + "/.local/state/zellupo";
}

std::string unpredictableName() {
    static constexpr std::string_view kAlphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Each random byte picks one character: 200 % 62 = 14 gives "e".
    std::array<unsigned char, kNameRandomLength> random{};
    std::size_t filled = 0;
    // getrandom may be interrupted or deliver fewer bytes than asked for, so the loop fills the
    // rest.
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

// Device, inode and birth time together name a file. The birth time tells a new file from a
// deleted one whose inode number it was given.
std::optional<FileIdentity> identityOf(int fd) {
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &status) != 0) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.device = ::makedev(status.stx_dev_major, status.stx_dev_minor);
    identity.inode = status.stx_ino;
    // Not every file system records a birth time; the mask says whether this one did. Without it
    // the field keeps its default.
    if ((status.stx_mask & STATX_BTIME) != 0) {
        identity.birthNs =
            static_cast<unsigned long long>(status.stx_btime.tv_sec) * 1000000000ULL +
            status.stx_btime.tv_nsec;
    }
    return identity;
}

RollbackCopy::RollbackCopy(FileDescriptor copy, std::string copyPath)
    : m_copy(std::move(copy)), m_copyPath(std::move(copyPath)) {}

// `file` must be open for reading. A copy is returned only once it is complete and flushed, so the
// caller may start overwriting the file after that and not before.
std::optional<RollbackCopy> RollbackCopy::make(int file, const std::string& path) {
    const std::optional<FileIdentity> identity = identityOf(file);
    const std::string folder = rollbackFolder();
    if (!identity || !folder.starts_with('/') || !makeFolders(folder)) return std::nullopt;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string copyPath = folder + "/" + std::string(kNamePrefix) + unpredictableName();
        // O_EXCL makes sure the file is new; a name already taken leads to another attempt with a
        // fresh one. It is opened for reading too, because putBack reads through this same
        // descriptor.
        FileDescriptor copy(
            ::open(copyPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy.valid()) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        RollbackCopy made(std::move(copy), copyPath);
        // Locked at once, and still under its name: a start-up that put copies back between
        // the two would have taken it for one cut short.
        struct stat mine {};
        struct stat there {};
        if (::flock(made.m_copy.get(), LOCK_EX | LOCK_NB) != 0 ||
            ::fstat(made.m_copy.get(), &mine) != 0 || ::lstat(copyPath.c_str(), &there) != 0 ||
            mine.st_ino != there.st_ino || mine.st_dev != there.st_dev) {
            // The name may by now be gone or belong to another file, so it is forgotten, which
            // turns discard into a no-op for this object.
            made.m_copyPath.clear();
            continue;
        }
        Header header;
        header.identity = *identity;
        header.pathLength = static_cast<std::uint32_t>(path.size());
        Fnv1a hash;
        hash.add(path);
        // The content is copied to its end and hashed on the way; its length is known only
        // afterwards. Until the header is written, its place holds zeros, which parseHeader
        // refuses, so a crash here leaves a copy that nobody restores from.
        const std::optional<std::uint64_t> length =
            writeAllAt(made.m_copy.get(), path, kHeaderSize)
                ? copyBytes(file, 0, made.m_copy.get(),
                            static_cast<off_t>(kHeaderSize + path.size()), std::nullopt, &hash)
                : std::nullopt;
        if (!length) {
            made.discard();
            return std::nullopt;
        }
        header.contentLength = *length;
        header.hash = hash.value();
        if (!writeAllAt(made.m_copy.get(), headerText(header), 0) ||
            ::fsync(made.m_copy.get()) != 0) {
            made.discard();
            return std::nullopt;
        }
        syncFolder(folder);
        return made;
    }
    return std::nullopt;
}

// `file` must be open for writing. On failure the copy stays on disk under its name, even if the
// file is partly written by then, so a later restoreRollbackCopies can try again.
bool RollbackCopy::putBack(int file) {
    const std::optional<FoundCopy> found = readWholeCopy(m_copy.get());
    if (!found || !writeBack(m_copy.get(), found->header, file)) return false;
    discard();
    return true;
}

void RollbackCopy::discard() {
    // An empty path means that the copy is already removed or was never owned, so a second call
    // does nothing.
    if (m_copyPath.empty()) return;
    ::unlink(m_copyPath.c_str());
    // Flushed, so that a crash soon after cannot bring the copy back over the new content.
    syncFolder(m_copyPath.substr(0, m_copyPath.rfind('/')));
    m_copyPath.clear();
    m_copy.close();
}

// Puts back every copy that no live save holds, or, with `onlyPath`, whole copies for that path
// alone. Copies that are not whole are removed in either case. The result lists those that could
// not be put back; they stay in the folder for another try.
std::vector<UnrestoredCopy> restoreRollbackCopies(const std::string* onlyPath) {
    std::vector<UnrestoredCopy> unrestored;
    const std::string folder = rollbackFolder();
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return unrestored;
    bool removed = false;
    while (const dirent* entry = ::readdir(directory)) {
        if (!isCopyName(entry->d_name)) continue;
        const std::string copyPath = folder + "/" + entry->d_name;
        const FileDescriptor copy(::open(copyPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!copy.valid() || ::fstat(copy.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        // Locked: a live save is using it.
        if (::flock(copy.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Between the open and the lock, another process may have finished with this copy and
        // removed it, so the name must still lead to the same inode.
        struct stat named {};
        if (::lstat(copyPath.c_str(), &named) != 0 || named.st_ino != status.st_ino) continue;
        const std::optional<FoundCopy> found = readWholeCopy(copy.get());
        if (found && onlyPath != nullptr && found->target != *onlyPath) continue;
        if (found) {
            // Opened without following a link at the end of the path and without waiting on a
            // pipe, since something else may stand there by now.
            const FileDescriptor file(::open(
                found->target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            // A file that no longer exists, or whose place a symbolic link has taken, has nothing
            // to put back into, so its copy is dropped. Other errors, such as a missing
            // permission, may pass, so those copies are kept and reported.
            const bool gone = !file.valid() && (errno == ENOENT || errno == ELOOP);
            if (!file.valid() && !gone) {
                unrestored.push_back({found->target, copyPath});
                continue;
            }
            struct stat fileStatus {};
            // Content goes back only into the very file it came from. If another file has taken
            // the path since, it is left alone and the outdated copy is removed.
            const bool sameFile = file.valid() && ::fstat(file.get(), &fileStatus) == 0 &&
                                  S_ISREG(fileStatus.st_mode) &&
                                  identityOf(file.get()) == found->header.identity;
            if (sameFile && !writeBack(copy.get(), found->header, file.get())) {
                unrestored.push_back({found->target, copyPath});
                continue;
            }
        }
        ::unlink(copyPath.c_str());
        removed = true;
    }
    ::closedir(directory);
    // One flush covers all the removals of this pass.
    if (removed) syncFolder(folder);
    return unrestored;
}

}  // namespace zellupo
