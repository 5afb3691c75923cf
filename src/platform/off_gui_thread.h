// Blocking work kept off the GUI thread. A print waits on the printing system for up to
// kPrintingSystemPatience; on the GUI thread that wait would freeze every window of the
// program. Here the work runs on a thread of its own while the GUI thread turns a local event
// loop: the windows repaint and timers fire, and the user's input is dropped, so that nothing
// new starts meanwhile and no click or key is kept back to act once the wait is over.
#pragma once

#include <functional>

namespace zellupo {

// Shows the busy cursor over the program's windows while it lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_shown = false;
};

// Runs work on a thread of its own and returns once it has ended, raising here the error it
// raised. Meanwhile the GUI thread paints and fires timers, and drops the user's clicks, keys
// and requests to close a window. Work must touch no widget and nothing that the GUI thread
// may change meanwhile. Without an application, or when called off the GUI thread, work
// simply runs in place.
void runOffGuiThread(const std::function<void()>& work);

}  // namespace zellupo
