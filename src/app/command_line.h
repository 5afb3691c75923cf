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
                                 // (taken for the display "wayland-0")
};

// The setting of this process's environment.
[[nodiscard]] DisplaySetting systemDisplaySetting();

inline constexpr const char* kNoDisplayMessage =
    "zellupo: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)\n";

// One message Qt wrote while it started its platform.
struct QtMessage {
    std::string category;  // "qt.qpa.xcb", ...; "" for none
    std::string text;
};

// The line the program ends with, status 1, once Qt found no platform to start - where Qt
// itself would abort with a message about its plug-ins - or nothing when one of the platforms
// Qt may have tried works. What failed is what Qt said while it tried (`messages`): the X
// display it could not connect to, the Wayland display it could not create, the platform it
// found no plug-in for. Whatever Qt did not say it failed at is taken to work, so that a
// failure of another kind (or a Qt that words these otherwise) leaves Qt's own messages
// standing. The platform is the one named by -platform (the last one
// given), else by QT_QPA_PLATFORM, else Qt's own choice, X11 or Wayland; a list is tried in
// turn. A platform whose display is not set gives kNoDisplayMessage; one whose display is set
// but does not open, `zellupo: cannot open display ":99"`; one Qt has no plug-in for,
// `zellupo: there is no platform "bogus"`. Where several fail, a display that does not open
// is named first.
[[nodiscard]] std::optional<std::string> displayProblem(const std::vector<std::string>& qtArguments,
                                                        const DisplaySetting& setting,
                                                        const std::vector<QtMessage>& messages);

}  // namespace zellupo
