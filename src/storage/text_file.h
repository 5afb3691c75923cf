// Writing a whole text file at once, as the Draws Data window's Save does: the file is
// created, or replaced when it exists, and the text goes out in one piece.
#pragma once

#include <QString>
#include <string_view>

namespace zellupo {

inline constexpr const char* kStreamWriteError = "Stream write error";

// Saves text as the file fileName. The complete new file is written beside the old one,
// flushed to disk and then renamed over it (replace_file.h), so that a failure - a full
// disk, say - leaves the old file as it was and no partial or temporary file behind. A name
// that is a symbolic link saves to the file the link points to, and the link stays - where
// the kernel would follow the link for this user: a link that someone else planted in a
// shared folder such as /tmp is refused. An existing file keeps its owner and permissions.
// A device or pipe is written as it is, never waiting for a reader; a reader that leaves
// makes the write fail. Where a rename cannot replace the file (its folder takes no new
// files, it is someone else's, it has a second name) it is written over in place, behind a
// rollback copy (rollback_copy.h) that puts the old content back should the write fail.
// Raises "Cannot create file " + fileName when the file, or for a new file its folder,
// cannot be written, when a link may not be followed, when no rollback copy can be made
// for a save in place, or when a pipe has no reader; and kStreamWriteError when the text
// cannot be written completely.
void saveTextFile(const QString& fileName, std::string_view text);

}  // namespace zellupo
