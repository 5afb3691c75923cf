// A folder that only the user can write, reached without following a link or passing a
// folder that someone else controls: where the program keeps files that it later trusts
// as its own (the rollback copies), as ssh trusts ~/.ssh only on such a path.
#pragma once

#include <optional>
#include <string>

#include "safe_save/replace_file.h"

namespace zellupo {

// As many links as the system itself follows in one path before it gives up (ELOOP).
inline constexpr int kMaxLinkHops = 40;

// Opens the folder at `path`, an absolute path, walking from "/" one name at a time
// without the kernel following any link. Every folder and link on the way belongs to root
// or to the user; a folder on the way that others may write must be sticky (as /tmp is),
// so that only the owner of a name in it can change what the name stands for; a link
// (only one of root's or the user's) is followed by the walk itself. The folder reached
// belongs to the user and neither its group nor others may write it. With `create`,
// missing folders are made, for the user alone (mode 0700). Nothing when any of this does
// not hold.
[[nodiscard]] std::optional<FileDescriptor> openPrivateFolder(const std::string& path, bool create);

}  // namespace zellupo
