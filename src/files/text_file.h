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
// that is a symbolic link saves to the file the link points to, and the link stays; an
// existing file keeps its permissions. A device or pipe is written as it is. A writable
// file in a folder that takes no new files is written over in place, after its room on
// the disk is taken. Raises "Cannot create file " + fileName when the file, or for a new
// file its folder, cannot be written, and kStreamWriteError when the text cannot be
// written completely.
void saveTextFile(const QString& fileName, std::string_view text);

}  // namespace zellupo
