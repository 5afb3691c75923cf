#include "app/command_line.h"

#include <QCommandLineParser>

#include "about/about_settings.h"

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

constexpr QLatin1StringView kProgram("zellupo");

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
        const QString version = kProgram + QLatin1Char(' ') + QLatin1String(about::kVersion);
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

}  // namespace zellupo
