#include "safe_save/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string_view>

namespace zellupo {
namespace {

// The names of a path, in order; "" and "." are left out.
void prependNames(std::deque<std::string>& names, std::string_view path) {
    std::deque<std::string> found;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty() && name != ".") found.emplace_back(name);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    names.insert(names.begin(), found.begin(), found.end());
}

std::optional<FileDescriptor> openFolder(int at, const char* name, struct stat& status) {
    FileDescriptor folder(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid() || ::fstat(folder.get(), &status) != 0) return std::nullopt;
    return folder;
}

}  // namespace

std::optional<FileDescriptor> openPrivateFolder(const std::string& path, bool create) {
    if (!path.starts_with('/')) return std::nullopt;
    const uid_t user = ::geteuid();
    const auto trusted = [user](const struct stat& status) {
        return status.st_uid == user || status.st_uid == 0;
    };
    struct stat folderStatus {};
    std::optional<FileDescriptor> folder = openFolder(AT_FDCWD, "/", folderStatus);
    std::deque<std::string> names;
    prependNames(names, path);
    int hops = 0;
    while (folder && !names.empty()) {
        if (!trusted(folderStatus)) return std::nullopt;
        // In a folder that others may write, only the owner of a name may change what it
        // stands for, and only where the folder is sticky.
        const bool othersWrite = (folderStatus.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && (folderStatus.st_mode & S_ISVTX) == 0) return std::nullopt;
        const std::string name = std::move(names.front());
        names.pop_front();
        if (name == "..") return std::nullopt;  // never needed below a trusted root
        struct stat status {};
        if (::fstatat(folder->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !create) return std::nullopt;
            if (::mkdirat(folder->get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
                return std::nullopt;
            }
            if (::fstatat(folder->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                return std::nullopt;
            }
        }
        if (!trusted(status)) return std::nullopt;
        if (S_ISLNK(status.st_mode)) {
            std::string target(4096, '\0');
            const ssize_t length =
                ::readlinkat(folder->get(), name.c_str(), target.data(), target.size());
            if (++hops > kMaxLinkHops || length <= 0 ||
                static_cast<std::size_t>(length) >= target.size()) {
                return std::nullopt;
            }
            target.resize(static_cast<std::size_t>(length));
            if (target.starts_with('/')) folder = openFolder(AT_FDCWD, "/", folderStatus);
            prependNames(names, target);
            continue;
        }
        folder = openFolder(folder->get(), name.c_str(), folderStatus);
        // The name may have been changed between the look and the opening.
        if (folder &&
            (folderStatus.st_ino != status.st_ino || folderStatus.st_dev != status.st_dev)) {
            return std::nullopt;
        }
    }
    if (!folder || folderStatus.st_uid != user ||
        (folderStatus.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace zellupo
