// The program's command line, decided before anything needs a display: the help, the
// version, Qt's own options left for the application object, and usage errors.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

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

// The arguments as the application object is to read them. The parser above also takes a
// value joined with "=" (--platform=offscreen), which Qt reads only for -style,
// -stylesheet and -qmljsdebugger and otherwise passes over: such a value is made the next
// argument, so that every form the help promises reaches Qt.
[[nodiscard]] std::vector<std::string> qtArguments(const std::vector<std::string>& arguments);

// What decides whether the platform Qt will use has a display to open.
struct DisplaySetting {
    std::string qpaPlatform;     // QT_QPA_PLATFORM
    std::string x11Display;      // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    bool waylandSocket = false;  // the default Wayland socket, $XDG_RUNTIME_DIR/wayland-0
};

// The setting of this process's environment.
[[nodiscard]] DisplaySetting systemDisplaySetting();

inline constexpr const char* kNoDisplayMessage =
    "zellupo: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)\n";

// Whether Qt is certain to find no display: the platform named by -platform (the last one
// given), else QT_QPA_PLATFORM, else Qt's default, is X11 (xcb) or Wayland, or a list of
// only those, and none of them has its display. Any other platform (offscreen, minimal,
// vnc, ...) needs none, or is left for Qt to judge.
[[nodiscard]] bool displayMissing(const std::vector<std::string>& qtArguments,
                                  const DisplaySetting& setting);

}  // namespace zellupo
