#include "app/zellupo_main.h"

#include <QApplication>
#include <optional>

#include "app/window_set.h"
#include "engine/draw_session.h"
#include "platform/application.h"
#include "platform/guard.h"

namespace zellupo {

int runZellupo(int argc, char* argv[], const std::function<void(WindowSet&)>& started) {
    QApplication application(argc, argv);
    initialiseApplicationObject(application);
    std::optional<WindowSet> windows;
    try {
        windows.emplace(processSession(), systemStartupOptions());
    } catch (const std::exception& error) {
        // A window that cannot be made leaves nothing to run.
        showErrorBox(error.what());
        return 1;
    }
    if (started) started(*windows);
    return windows->run();
}

}  // namespace zellupo
