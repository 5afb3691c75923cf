// A folder that only the user can write, reached without following a link or passing a
// folder that someone else controls: where the program keeps files that it later trusts
// as its own (the rollback copies), as ssh trusts ~/.ssh only on such a path.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "safe_save/file_descriptor.h"

namespace zellupo {

// As many links as the system itself follows in one path before it gives up (ELOOP).
inline constexpr int kMaxLinkHops = 40;

// Whether `group` is the user's alone, as the private group that several systems give each
// user: it is the user's primary group, lists no other member, and is no other account's
// primary group. Writing by such a group is writing by the user.
[[nodiscard]] bool isPrivateGroup(gid_t group, uid_t user);

// Opens the folder at `path`, an absolute path, walking from "/" one name at a time
// without the kernel following any link. Every folder and link on the way belongs to root
// or to the user; a folder on the way that others may write must be sticky (as /tmp is),
// so that only the owner of a name in it can change what the name stands for; a link
// (only one of root's or the user's) is followed by the walk itself. The folder reached
// belongs to the user and no one else may write it (a private group, above, is the
// user's). With `create`, missing folders are made, for the user alone (mode 0700).
// Nothing when any of this does not hold; then `refusal`, when given, says which folder
// was refused and why.
[[nodiscard]] std::optional<FileDescriptor> openPrivateFolder(const std::string& path, bool create,
                                                              std::string* refusal = nullptr);

}  // namespace zellupo
