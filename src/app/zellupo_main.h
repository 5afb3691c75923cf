// The whole run of the program: the command line, the application object, the window set,
// the event loop and the end. main() is this and nothing else; the start-up benchmark runs
// the same path.
#pragma once

#include <functional>

namespace zellupo {

class WindowSet;

// `started` (optional) sees the window set once the main window is about to be shown. (The
// start-up benchmark and the whole-run tests need the real start-up path up to that point,
// and a hold on the windows it made; only this call reaches both.)
int runZellupo(int argc, char* argv[], const std::function<void(WindowSet&)>& started = {});

}  // namespace zellupo
