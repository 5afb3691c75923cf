#include "app/command_line.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/version.h"
#include "platform/environment.h"

namespace zellupo {
namespace {

constexpr int kUsageErrorStatus = 2;

// Qt's standard options, as the application object reads them on Linux (it takes them out
// of the arguments): name, the name of its value (none for a switch), and what it does.
// Qt accepts each with one dash or two; -style and -stylesheet also as -style=NAME.
struct QtOption {
    const char* name;
    const char* valueName;
    const char* description;
};

constexpr QtOption kQtOptions[] = {
    {"platform", "platformName[:options]", "Platform plugin: xcb, wayland, offscreen, ..."},
    {"platformpluginpath", "path", "Folder of the platform plugins."},
    {"platformtheme", "theme", "Platform theme."},
    {"plugin", "plugin", "Additional plugin to load; may be given more than once."},
    {"qwindowgeometry", "geometry", "Geometry of the main window, as in 334x308+50+50."},
    {"qwindowicon", "icon", "Default window icon."},
    {"qwindowtitle", "title", "Title of the first window."},
    {"reverse", nullptr, "Lays the windows out from right to left."},
    {"session", "session", "Restores the program from an earlier session."},
    {"style", "style", "Widget style, such as fusion."},
    {"stylesheet", "file", "Style sheet for the widgets."},
    {"widgetcount", nullptr, "Prints the number of widgets left at the end."},
    {"qmljsdebugger", "value", "Activates the QML/JS debugger (port:1234[,block])."},
    {"display", "display", "X11: the display to use, instead of $DISPLAY."},
    {"geometry", "geometry", "X11: the same as --qwindowgeometry."},
    {"title", "title", "X11: the same as --qwindowtitle."},
    {"name", "name", "X11: the instance name of the windows."},
    {"visual", "id", "X11: the visual to use."},
    {"nograb", nullptr, "X11: never grabs the mouse (useful in a debugger)."},
    {"dograb", nullptr, "X11: grabs the mouse even in a debugger."},
};

// Two more that Qt reads without documenting them: accepted, never listed.
constexpr const char* kUnlistedQtSwitches[] = {"testability", "qdevel"};

// The options with a value that Qt itself reads in the form -name=value as well.
constexpr std::string_view kJoinedValueOptions[] = {"style", "stylesheet", "qmljsdebugger"};

constexpr QLatin1StringView kProgram("zellupo");

// The option an argument names, without its dashes and any "=value"; "" for no option.
std::string_view optionName(std::string_view argument) {
    if (!argument.starts_with('-') || argument == "-" || argument == "--") return {};
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

const QtOption* qtOptionWithValue(std::string_view name) {
    for (const QtOption& option : kQtOptions) {
        if (option.valueName != nullptr && name == option.name) return &option;
    }
    return nullptr;
}

bool joinedValueReadByQt(std::string_view name) {
    for (const std::string_view joined : kJoinedValueOptions) {
        if (name == joined) return true;
    }
    return false;
}

void describeOptions(QCommandLineParser& parser, bool listQtOptions) {
    // Qt's own options are single-dash words (-platform): read -abc as one option, not three.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Picks lottery numbers: choose how many numbers a draw yields and the highest\n"
        "number, press Generate, and the draw goes into a log of the run.\n"
        "Qt's standard options (-platform, -style, ...) are accepted too; --help-all\n"
        "lists them."));
    parser.addHelpOption();  // -h, --help and --help-all
    parser.addVersionOption();
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
                                  qt.valueName ? QString::fromLatin1(qt.valueName) : QString());
        if (!listQtOptions) option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kUnlistedQtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Without an application object (there is none yet) Qt puts a placeholder where the
// usage line names the program.
QString helpText(const QCommandLineParser& parser) {
    return parser.helpText().replace(QStringLiteral("<executable_name>"), kProgram);
}

CommandLineAnswer usageError(const QString& message, const QCommandLineParser& parser) {
    const QString error = kProgram + QStringLiteral(": ") + message + QLatin1Char('\n');
    return {kUsageErrorStatus, {}, error + helpText(parser)};
}

}  // namespace

CommandLineAnswer answerCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    describeOptions(parser, false);
    if (!parser.parse(arguments)) return usageError(parser.errorText(), parser);
    const QStringList extra = parser.positionalArguments();
    if (!extra.isEmpty()) {
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(extra.first()), parser);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        const QString version = kProgram + QLatin1Char(' ') + QLatin1String(kVersion);
        return {0, version + QLatin1Char('\n'), {}};
    }
    if (parser.isSet(QStringLiteral("help"))) return {0, helpText(parser), {}};
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser everything;
        describeOptions(everything, true);
        return {0, helpText(everything), {}};
    }
    return {};
}

std::vector<std::string> qtArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::string_view name = i == 0 ? std::string_view() : optionName(argument);
        if (qtOptionWithValue(name) == nullptr) {
            result.push_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            // The value follows as the next argument, whatever it looks like.
            result.push_back(argument);
            if (i + 1 < arguments.size()) result.push_back(arguments[++i]);
        } else if (joinedValueReadByQt(name)) {
            result.push_back(argument);
        } else {
            result.push_back(argument.substr(0, equals));
            result.push_back(argument.substr(equals + 1));
        }
    }
    return result;
}

DisplaySetting systemDisplaySetting() {
    DisplaySetting setting{environmentVariable("QT_QPA_PLATFORM"), environmentVariable("DISPLAY"),
                           environmentVariable("WAYLAND_DISPLAY")};
    const std::string runtime = environmentVariable("XDG_RUNTIME_DIR");
    setting.waylandSocket =
        !runtime.empty() && ::access((runtime + "/wayland-0").c_str(), F_OK) == 0;
    return setting;
}

namespace {

// Why one platform cannot be used; the lower, the sooner it is named.
enum class Failure { DisplayDoesNotOpen, NoSuchPlatform, NoDisplaySet };

std::string inQuotes(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 2);
    line += '"';
    line += text;
    line += '"';
    return line;
}

}  // namespace

std::optional<std::string> displayProblem(const std::vector<std::string>& qtArguments,
                                          const DisplaySetting& setting,
                                          const std::vector<QtMessage>& messages) {
    const auto said = [&messages](std::string_view category, std::string_view start) {
        return std::any_of(messages.begin(), messages.end(), [&](const QtMessage& message) {
            return message.category == category && message.text.starts_with(start);
        });
    };
    // The X plug-in names the display it tried (as DISPLAY or -display gave it); the
    // Wayland one does not, and Qt tries one display of each kind.
    const bool x11Opens = !said("qt.qpa.xcb", "could not connect to display");
    const bool waylandOpens = !said("", "Failed to create wl_display");
    const auto platformExists = [&said](const std::string& platform) {
        std::string name = platform;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return !said("qt.qpa.plugin", "Could not find the Qt platform plugin " + inQuotes(name));
    };

    std::string platform = setting.qpaPlatform;
    std::string x11Display = setting.x11Display;
    for (std::size_t i = 1; i + 1 < qtArguments.size(); ++i) {
        const std::string_view name = optionName(qtArguments[i]);
        if (qtOptionWithValue(name) == nullptr || qtArguments[i].find('=') != std::string::npos) {
            continue;
        }
        if (name == "platform") platform = qtArguments[i + 1];
        if (name == "display") x11Display = qtArguments[i + 1];
        ++i;
    }
    std::string waylandDisplay = setting.waylandDisplay;
    if (waylandDisplay.empty() && setting.waylandSocket) waylandDisplay = "wayland-0";
    // Qt's own choice on Linux is X11, or Wayland in a Wayland session: either may be tried.
    if (platform.empty()) platform = "xcb;wayland";

    std::optional<std::pair<Failure, std::string>> named;
    const auto failed = [&named](Failure failure, std::string line) {
        if (!named || failure < named->first) named.emplace(failure, std::move(line));
    };
    const auto tryDisplay = [&](const std::string& display, bool opens) {
        if (display.empty()) {
            failed(Failure::NoDisplaySet, kNoDisplayMessage);
            return false;
        }
        if (opens) return true;
        failed(Failure::DisplayDoesNotOpen,
               "zellupo: cannot open display " + inQuotes(display) + "\n");
        return false;
    };
    // A list of platforms to try in turn, each perhaps with options after a ":".
    std::string_view rest = platform;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        const std::string name(entry.substr(0, entry.find(':')));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (name.empty()) continue;
        if (name == "xcb") {
            if (tryDisplay(x11Display, x11Opens)) return std::nullopt;
        } else if (name.starts_with("wayland")) {
            if (tryDisplay(waylandDisplay, waylandOpens)) return std::nullopt;
        } else if (platformExists(name)) {
            return std::nullopt;  // needs no display, or Qt says what is wrong
        } else {
            failed(Failure::NoSuchPlatform,
                   "zellupo: there is no platform " + inQuotes(name) + "\n");
        }
    }
    if (!named) return std::nullopt;
    return named->second;
}

}  // namespace zellupo
