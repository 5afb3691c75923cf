// The whole run of the program: the command line, the application object, the window set,
// the event loop and the end. main() is this and nothing else; the start-up benchmark runs
// the same path.
#pragma once

#include <functional>

namespace zellupo {

class WindowSet;

// `started` (optional) sees the window set once the main window is about to be shown.
int runZellupo(int argc, char* argv[], const std::function<void(WindowSet&)>& started = {});

}  // namespace zellupo
