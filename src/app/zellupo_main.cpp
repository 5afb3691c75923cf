#include "app/zellupo_main.h"

#include <QApplication>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/qt_translations.h"
#include "app/window_set.h"
#include "controls/application.h"
#include "controls/guard.h"
#include "engine/draw_session.h"
#include "files/rollback_copy.h"
#include "mainwindow/settings_file.h"

namespace zellupo {
namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Prints the command line's answer. A help or version that cannot be written (a full disk,
// a closed pipe) is a failure, as for any command-line tool.
int printAnswer(const CommandLineAnswer& answer) {
    std::fputs(answer.output.toLocal8Bit().constData(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "zellupo: cannot write the output: %s\n", std::strerror(error));
        return 1;
    }
    std::fputs(answer.error.toLocal8Bit().constData(), stderr);
    return *answer.exitStatus;
}

}  // namespace

int runZellupo(int argc, char* argv[], const std::function<void(WindowSet&)>& started) {
    // Without arguments there is nothing to read, and the program starts at once.
    if (argc > 1) {
        const CommandLineAnswer answer = answerCommandLine(argumentsOf(argc, argv));
        if (answer.exitStatus) return printAnswer(answer);
    }
    // A reader that leaves a pipe or socket is a write error like any other, reported where
    // the write happens; the program goes on.
    std::signal(SIGPIPE, SIG_IGN);
    // Qt's options in the forms Qt reads; these strings outlive the application object.
    std::vector<std::string> arguments = qtArguments(std::vector<std::string>(argv, argv + argc));
    // Where Qt would find nothing to show the windows on, it would abort with a message about
    // its plug-ins: say instead what is missing.
    if (const std::optional<std::string> problem =
            displayProblem(arguments, systemDisplaySetting(), systemDisplayProbe(arguments))) {
        std::fputs(problem->c_str(), stderr);
        return 1;
    }
    std::vector<char*> qtArgv;
    for (std::string& argument : arguments) qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(arguments.size());
    QApplication application(qtArgc, qtArgv.data());
    initialiseApplicationObject(application);
    installQtTranslations(QLocale::system());
    // A save in place that was killed left the old content in a rollback copy: it goes back
    // before anything reads the file.
    for (const UnrestoredCopy& copy : restoreRollbackCopies()) {
        showErrorBox("A save of " + copy.target +
                     " was cut short, and its old content could not be put back; it is kept in " +
                     copy.copy);
    }
    const StartupOptions options = systemStartupOptions();
    runGuarded([&options] { checkSettingsFileSize(options.settingsPath); });
    std::optional<WindowSet> windows;
    try {
        windows.emplace(processSession(), options);
    } catch (const std::exception& error) {
        // A window that cannot be made leaves nothing to run.
        showErrorBox(error.what());
        return 1;
    }
    if (started) started(*windows);
    return windows->run();
}

}  // namespace zellupo
