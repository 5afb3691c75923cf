// The one path by which errors reach the user. Handlers set off by the user (a click, a
// key, a timer tick) run through runGuarded(): an error that leaves them is shown in the
// error box - caption the application title, the message with a full stop, the error
// icon and OK - and the program goes on. Handlers set off by an assignment in code run
// nested inside that assignment and let their errors propagate to the code that made it.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "core/error.h"

namespace zellupo {

// Receives the caption and text of each error box instead of showing it. (A window test
// must see the box's exact text without a modal box stopping it: the box runs its own event
// loop, from deep inside the handler that failed, where no test code runs.)
using ErrorBoxRecorder = std::function<void(const std::string& caption, const std::string& text)>;

// Installs a recorder; an empty one brings the real error box back.
void setErrorBoxRecorder(ErrorBoxRecorder recorder);

// Shows the error box for an error message (the full stop is added here).
void showErrorBox(const std::string& message);

template <typename Handler>
void runGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showErrorBox(error.what());
    }
}

}  // namespace zellupo
