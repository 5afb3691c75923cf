/*
 * Walks an absolute path from the root, one name at a time, holding a descriptor of the folder
 * reached so far and looking up the next name relative to it. Names still to visit wait in a
 * queue; a link's target is put at its front, so linked paths meet the same checks as typed ones.
 * Ownership and write permission are checked before a folder is used to look up the next name,
 * with the group test deciding whether group write counts as someone else's. The first failed
 * check ends the walk with no folder.
 */
#include "safe_save/private_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string_view>

namespace zellupo {
namespace {

// The names of a path, in order; "" and "." are left out.
void prependNames(std::deque<std::string>& names, std::string_view path) {
    // Collected apart and inserted in one go, so the order holds: "x//./y" put before a waiting
    // "z" gives x, y, z.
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

// The status comes from the open descriptor, so it describes the folder actually held, whatever
// the name stands for by then. O_NOFOLLOW makes the open fail if the name is a link.
std::optional<FileDescriptor> openFolder(int at, const char* name, struct stat& status) {
    FileDescriptor folder(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid() || ::fstat(folder.get(), &status) != 0) return std::nullopt;
    return folder;
}

// Whether someone other than the user may write in the folder `status` describes.
bool othersMayWrite(const struct stat& status, uid_t user) {
    if ((status.st_mode & S_IWOTH) != 0) return true;
    return (status.st_mode & S_IWGRP) != 0 && !isPrivateGroup(status.st_gid, user);
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace

bool isPrivateGroup(gid_t group, uid_t user) {
    const passwd* own = ::getpwuid(user);
    if (own == nullptr || own->pw_gid != group) return false;
    // Copied, because the passwd entry lies in storage that the later getpwent calls may
    // overwrite.
    const std::string name = own->pw_name;
    const struct group* entry = ::getgrgid(group);
    if (entry == nullptr) return false;
    for (char** member = entry->gr_mem; *member != nullptr; ++member) {
        if (name != *member) return false;
    }
    bool alone = true;
    ::setpwent();
    // Runs to the end even after a match, so that endpwent is reached. A second account with the
    // same user id does not count as another.
    while (const passwd* account = ::getpwent()) {
        if (account->pw_gid == group && account->pw_uid != user) alone = false;
    }
    ::endpwent();
    return alone;
}

std::optional<FileDescriptor> openPrivateFolder(const std::string& path, bool create,
                                                std::string* refusal) {
    const auto refuse = [refusal](const std::string& why) {
        if (refusal != nullptr) *refusal = why;
        return std::nullopt;
    };
    if (!path.starts_with('/')) return refuse(path + " is not an absolute path");
    const uid_t user = ::geteuid();
    const auto trusted = [user](const struct stat& status) {
        return status.st_uid == user || status.st_uid == 0;
    };
    const auto cannotOpen = [&refuse](const std::string& where) {
        return refuse(where + " cannot be opened: " + std::strerror(errno));
    };
    const auto someoneElses = [&refuse](const std::string& where) {
        return refuse(where + " belongs to another user");
    };
    struct stat folderStatus {};
    std::string where = "/";
    std::optional<FileDescriptor> folder = openFolder(AT_FDCWD, "/", folderStatus);
    std::deque<std::string> names;
    prependNames(names, path);
    int hops = 0;
    while (!names.empty()) {
        // Reports a failed open from the turn before; a failure on the last name is caught after
        // the loop.
        if (!folder) return cannotOpen(where);
        if (!trusted(folderStatus)) return someoneElses(where);
        // In a folder that others may write, only the owner of a name may change what it
        // stands for, and only where the folder is sticky (as /tmp is).
        if (othersMayWrite(folderStatus, user) && (folderStatus.st_mode & S_ISVTX) == 0) {
            return refuse(where + " may be written by others and is not sticky");
        }
        const std::string name = std::move(names.front());
        names.pop_front();
        // Never needed below a trusted root.
        if (name == "..") return refuse(path + " goes up a folder (..)");
        const std::string next = joined(where, name);
        struct stat status {};
        if (::fstatat(folder->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !create) return cannotOpen(next);
            // EEXIST means that something took the name since the look; the second look and the
            // checks below judge it like any existing entry.
            if (::mkdirat(folder->get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
                return refuse(next + " cannot be made: " + std::strerror(errno));
            }
            if (::fstatat(folder->get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                return cannotOpen(next);
            }
        }
        if (!trusted(status)) return someoneElses(next);
        if (S_ISLNK(status.st_mode)) {
            std::string target(4096, '\0');
            const ssize_t length =
                ::readlinkat(folder->get(), name.c_str(), target.data(), target.size());
            // A full buffer may hold a cut-off target, so at most 4095 bytes are accepted. The hop
            // count ends link loops: the 41st link is refused.
            if (++hops > kMaxLinkHops || length <= 0 ||
                static_cast<std::size_t>(length) >= target.size()) {
                return refuse(next + " is a link that cannot be followed");
            }
            target.resize(static_cast<std::size_t>(length));
            // A relative target continues from the folder that holds the link, which is still
            // open; only an absolute one starts again at the root.
            if (target.starts_with('/')) {
                folder = openFolder(AT_FDCWD, "/", folderStatus);
                // (Assigned whole: GCC 12 takes an assignment of "/" for an overlapping copy.)
                where = std::string(1, '/');
            }
            prependNames(names, target);
            continue;
        }
        folder = openFolder(folder->get(), name.c_str(), folderStatus);
        where = next;
        // The name may have been changed between the look and the opening.
        if (folder &&
            (folderStatus.st_ino != status.st_ino || folderStatus.st_dev != status.st_dev)) {
            return refuse(where + " changed while it was opened");
        }
    }
    if (!folder) return cannotOpen(where);
    // Stricter than on the way: root's ownership no longer suffices and a sticky bit does not
    // help, so /tmp can be passed through but not returned to an ordinary user.
    if (folderStatus.st_uid != user) return someoneElses(where);
    if (othersMayWrite(folderStatus, user)) return refuse(where + " may be written by others");
    return folder;
}

}  // namespace zellupo
