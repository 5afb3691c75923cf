// The user's home folder, as the files the program keeps below it are found.
#pragma once

#include <string>

namespace zellupo {

// HOME when it is set and not empty, else the home folder of the running user's entry in
// the password database, else "". Bytes, as the system gives them.
[[nodiscard]] std::string homeFolder();

}  // namespace zellupo
