// The program's command line, decided before anything needs a display: the help, the
// version, Qt's own options left for the application object, and usage errors.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zellupo {

// What the command line asks for, decided before anything needs a display.
struct CommandLineAnswer {
    // None: start the program. Otherwise print the two texts and end with this status.
    std::optional<int> exitStatus;
    QString output;  // for standard output: the help or the version
    QString error;   // for standard error: what is wrong, then the usage
};

// Reads the program's arguments, the first being the program itself. --help, --help-all
// and --version are answered here (status 0). Qt's standard options (-platform, -style,
// ...) are accepted with their values and left for the application object, which reads
// them itself. Anything else is a usage error: status 2, a one-line message and the usage.
[[nodiscard]] CommandLineAnswer answerCommandLine(const QStringList& arguments);

}  // namespace zellupo
