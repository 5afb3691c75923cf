// The message of the error an action raises, or "" when it raises none.
#pragma once

#include <string>
#include <utility>

#include "core/error.h"

namespace zellupo::test_support {

template <typename Action>
std::string errorOf(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const Error& error) {
        return error.what();
    }
    return "";
}

}  // namespace zellupo::test_support
