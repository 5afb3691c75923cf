/*
 * Copies the value out of getenv, so callers cannot tell unset from empty.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace zellupo {

std::string environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace zellupo
