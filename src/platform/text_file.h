// Writing a whole text file at once, as the Draws Data window's Save does: the file is
// created, or emptied when it exists, and the text goes out in one piece.
#pragma once

#include <QString>
#include <string_view>

namespace zellupo {

inline constexpr const char* kStreamWriteError = "Stream write error";

// Creates or truncates fileName and writes text into it. Raises "Cannot create file " +
// fileName when the file cannot be opened for writing, and kStreamWriteError when the text
// cannot be written completely; what was written before stays in the file.
void saveTextFile(const QString& fileName, std::string_view text);

}  // namespace zellupo
