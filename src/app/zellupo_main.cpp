#include "app/zellupo_main.h"

#include <QApplication>
#include <cstdio>
#include <optional>

#include "app/command_line.h"
#include "app/window_set.h"
#include "controls/application.h"
#include "controls/guard.h"
#include "engine/draw_session.h"

namespace zellupo {
namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

}  // namespace

int runZellupo(int argc, char* argv[], const std::function<void(WindowSet&)>& started) {
    // Without arguments there is nothing to read, and the program starts at once.
    if (argc > 1) {
        const CommandLineAnswer answer = answerCommandLine(argumentsOf(argc, argv));
        if (answer.exitStatus) {
            std::fputs(answer.output.toLocal8Bit().constData(), stdout);
            std::fputs(answer.error.toLocal8Bit().constData(), stderr);
            return *answer.exitStatus;
        }
    }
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
