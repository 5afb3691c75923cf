#include "app/zellupo_main.h"

#include <QApplication>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/window_set.h"
#include "core/draw_session.h"
#include "platform/qt_translations.h"
#include "safe_save/rollback_copy.h"
#include "storage/settings_file.h"
#include "widgets/guard.h"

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

// While the application object is made: Qt's messages are held back, and should Qt end the
// program because no platform could be started, the program's own line says why (from what
// Qt said of the platforms it tried) and it ends with status 1. Otherwise the messages held
// back go out as Qt would have written them, after the fatal one too if the cause is unclear.
class PlatformFailureWatch {
public:
    explicit PlatformFailureWatch(const std::vector<std::string>& arguments) {
        s_arguments = &arguments;
        s_previous = qInstallMessageHandler(hold);
    }
    PlatformFailureWatch(const PlatformFailureWatch&) = delete;
    PlatformFailureWatch& operator=(const PlatformFailureWatch&) = delete;
    ~PlatformFailureWatch() {
        qInstallMessageHandler(s_previous);
        for (const std::string& line : s_lines) std::fprintf(stderr, "%s\n", line.c_str());
        s_lines.clear();
        s_messages.clear();
    }

private:
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        s_lines.push_back(qFormatLogMessage(type, context, text).toLocal8Bit().toStdString());
        s_messages.push_back({context.category == nullptr ? std::string() : context.category,
                              text.toLocal8Bit().toStdString()});
        if (type != QtFatalMsg) return;
        if (const std::optional<std::string> problem =
                displayProblem(*s_arguments, systemDisplaySetting(), s_messages)) {
            std::fputs(problem->c_str(), stderr);
            std::_Exit(1);
        }
        for (const std::string& line : s_lines) std::fprintf(stderr, "%s\n", line.c_str());
        s_lines.clear();
    }

    static inline const std::vector<std::string>* s_arguments = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::vector<std::string> s_lines;
    static inline std::vector<QtMessage> s_messages;
};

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
    // Where Qt finds nothing to show the windows on, it aborts with a message about its
    // plug-ins: the watch says instead what is missing (no display set, one that does not
    // open, a platform Qt does not have).
    std::vector<char*> qtArgv;
    qtArgv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(arguments.size());
    std::optional<QApplication> made;
    {
        const PlatformFailureWatch watch(arguments);
        made.emplace(qtArgc, qtArgv.data());
    }
    QApplication& application = *made;
    initialiseApplicationObject(application);
    installQtTranslations(QLocale::system());
    // A save in place that was killed left a rollback copy of the file: it is settled before
    // anything reads the settings, and where the file was left torn the start says where its
    // old content is kept (nothing is written over a file).
    settleRollbackCopies();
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
