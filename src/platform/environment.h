// The process's environment, read as the system gives it: bytes, not text.
#pragma once

#include <string>

namespace zellupo {

// The variable's value, or "" when it is unset.
[[nodiscard]] std::string environmentVariable(const char* name);

}  // namespace zellupo
