// The command line as the program reads it before anything needs a display: what starts
// the program, what is answered at once, and what is a usage error.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

namespace zellupo {
namespace {

// Exercises the command line as plain functions from input to result, so no window or display is
// needed. Option lists go through answerCommandLine, which yields an exit status, an output text
// and an error text; when the status is absent, the program goes on to start. Argument vectors go
// through qtArguments, which rewrites them for Qt, and displayProblem turns arguments, display
// settings and Qt's messages into the line the program ends with, or none. Most tests are tables
// whose rows are checked under a trace. The helper here puts a program path first, because the
// first entry of a command line is the program itself, so a row lists options only.
CommandLineAnswer answer(const QStringList& options) {
    return answerCommandLine(QStringList{QStringLiteral("/usr/games/zellupo")} + options);
}

// Taken from the program's own answer rather than spelled out, so tests that compare with it prove
// that two texts are the same, not what they say. The wording is checked separately in the help
// test.
QString helpOutput() {
    return answer({QStringLiteral("--help")}).output;
}

TEST(CommandLine, QtsStandardOptionsAndTheirValuesStartTheProgram) {
    // Each row is one whole command line after the program name. One and two dashes are both
    // covered, as are values joined with "=" and values standing apart.
    const QStringList cases[] = {
        {"-platform", "offscreen"},
        {"--platform", "xcb"},
        {"-style=fusion"},
        {"-style", "fusion", "-reverse", "--stylesheet=zellupo.qss"},
        {"-plugin", "one", "-plugin", "two"},
        {"-qmljsdebugger=port:1234,block"},
        {"-platformtheme", "gtk3", "-platformpluginpath", "/plugins", "-session", "s1",
         "-widgetcount"},
        {"-qwindowgeometry", "334x308+50+50", "-qwindowicon", "z.png", "-qwindowtitle", "Z"},
        {"-display", ":1", "-geometry", "1x1", "-title", "T", "-name", "n", "-visual", "0x21",
         "-nograb", "-dograb"},
        {"-testability", "-qdevel"},
        // A value is the option's own, even where it looks like one of the program's options.
        {"-platform", "--version"},
        {"-qwindowtitle", "--help"},
        {"-name", "-h"},
    };
    for (const QStringList& options : cases) {
        // Names the row in a failure, since the expectations below are the same for all of them.
        SCOPED_TRACE(options.join(' ').toStdString());
        const CommandLineAnswer result = answer(options);
        // No status at all is what lets the start go on; a status of 0 would mean that the line
        // had been answered and the program was done.
        EXPECT_FALSE(result.exitStatus.has_value());
        EXPECT_TRUE(result.output.isEmpty());
        EXPECT_TRUE(result.error.isEmpty());
    }
}

// ZELLUPO_VERSION is the project's version: the About box's must be the same.
TEST(CommandLine, VersionPrintsTheProgramAndItsVersion) {
    // The last row shows that an answer is still found after an option that takes a value: "xcb"
    // belongs to -platform, and -v then stands on its own. In "-platform --version" the same kind
    // of word is a value instead.
    for (const QStringList& options :
         {QStringList{"--version"}, QStringList{"-v"}, QStringList{"-platform", "xcb", "-v"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const CommandLineAnswer result = answer(options);
        // An empty optional never equals a number, so this also fails where no status was given.
        EXPECT_EQ(result.exitStatus, 0);
        // The macro has to be a string literal, as it is joined to its neighbours at compile time.
        EXPECT_EQ(result.output, QStringLiteral("zellupo " ZELLUPO_VERSION "\n"));
        EXPECT_TRUE(result.error.isEmpty());
    }
}

TEST(CommandLine, HelpListsTheProgramsOptionsAndHelpAllAddsQts) {
    const CommandLineAnswer shortHelp = answer({"-h"});
    EXPECT_EQ(shortHelp.exitStatus, 0);
    // Both spellings must give the same text to the letter.
    EXPECT_EQ(shortHelp.output, helpOutput());
    EXPECT_TRUE(shortHelp.error.isEmpty());
    EXPECT_TRUE(shortHelp.output.startsWith(QStringLiteral("Usage: zellupo [options]\n")));
    for (const char* listed : {"-h, --help", "--help-all", "-v, --version"}) {
        EXPECT_TRUE(shortHelp.output.contains(QLatin1String(listed))) << listed;
    }
    // The short help leaves Qt's options out; their presence in the long one is checked below.
    EXPECT_FALSE(shortHelp.output.contains(QStringLiteral("--platform")));

    const CommandLineAnswer all = answer({"--help-all"});
    EXPECT_EQ(all.exitStatus, 0);
    EXPECT_TRUE(all.output.startsWith(QStringLiteral("Usage: zellupo [options]\n")));
    // The value names in angle brackets are part of the search, so an option listed without its
    // value fails too.
    for (const char* listed : {"--version", "--platform <platformName[:options]>",
                               "--style <style>", "--reverse", "--display <display>"}) {
        EXPECT_TRUE(all.output.contains(QLatin1String(listed))) << listed;
    }
    // Both are accepted on the command line, yet the full help does not mention them. They are
    // searched for without dashes, so any mention counts.
    for (const char* unlisted : {"testability", "qdevel"}) {
        EXPECT_FALSE(all.output.contains(QLatin1String(unlisted))) << unlisted;
    }
}

TEST(CommandLine, AnythingElseIsOneLineOfErrorThenTheUsageWithStatusTwo) {
    // The message is only the middle of the error: the program's prefix, the line end and the
    // usage are added in the check. An unknown option is quoted without its dashes, while an
    // option with a wrong or missing value is quoted as it was typed. After "--" even "-style" is
    // a plain argument.
    const struct {
        QStringList options;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-bogus"}, "Unknown option 'bogus'."},
        {{"-platform"}, "Missing value after '-platform'."},
        {{"--version=2"}, "Unexpected value after '--version'."},
        {{"draws.txt"}, "Unexpected argument 'draws.txt'."},
        {{"--", "-style"}, "Unexpected argument '-style'."},
        // A usage error is not hidden by what else the line asks for.
        {{"-platform", "offscreen", "--bogus"}, "Unknown option 'bogus'."},
        {{"--help", "--bogus"}, "Unknown option 'bogus'."},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const CommandLineAnswer result = answer(options);
        EXPECT_EQ(result.exitStatus, 2);
        // Even for "--help --bogus" nothing goes to the output: the usage is then part of the
        // error text.
        EXPECT_TRUE(result.output.isEmpty());
        // For "--bogus" this is "zellupo: Unknown option 'bogus'.", a line end, and then the
        // complete help text.
        EXPECT_EQ(result.error,
                  QStringLiteral("zellupo: ") + QLatin1String(message) + '\n' + helpOutput());
    }
}

TEST(CommandLine, QtGetsEveryValueApartExceptWhereItReadsTheJoinedForm) {
    using Arguments = std::vector<std::string>;
    // A joined value is split at the first "=" only: "-platform=vnc:size=800x600" becomes
    // "-platform" and "vnc:size=800x600". The dashes stay as they were typed, one or two.
    const struct {
        Arguments given;
        Arguments forQt;
    } cases[] = {
        {{"zellupo"}, {"zellupo"}},
        {{"zellupo", "--platform=offscreen"}, {"zellupo", "--platform", "offscreen"}},
        {{"zellupo", "-platform=vnc:size=800x600"}, {"zellupo", "-platform", "vnc:size=800x600"}},
        {{"zellupo", "--display=:1", "-reverse"}, {"zellupo", "--display", ":1", "-reverse"}},
        // Qt reads these joined itself.
        {{"zellupo", "-style=fusion", "--stylesheet=z.qss", "-qmljsdebugger=port:1234"},
         {"zellupo", "-style=fusion", "--stylesheet=z.qss", "-qmljsdebugger=port:1234"}},
        // A value apart stays the option's, whatever it looks like.
        {{"zellupo", "-qwindowtitle", "--platform=x", "-platform", "xcb"},
         {"zellupo", "-qwindowtitle", "--platform=x", "-platform", "xcb"}},
    };
    for (const auto& [given, forQt] : cases) {
        // Vectors are equal only with the same entries in the same order, so a lost, added or
        // moved argument fails.
        EXPECT_EQ(qtArguments(given), forQt);
    }
}

// On a machine where only the X display ":0", the Wayland display "wayland-1" and the
// platforms offscreen and minimal exist, Qt says it failed at each of the others it tries.
TEST(CommandLine, TheProgramEndsWithItsOwnLineWhereNoPlatformQtMayTryWorks) {
    using Arguments = std::vector<std::string>;
    using Messages = std::vector<QtMessage>;
    const Arguments none{"zellupo"};
    const std::string unset = kNoDisplayMessage;
    // Builds the whole expected line, quotes and line end included; ":99" gives: zellupo: cannot
    // open display ":99".
    const auto cannotOpen = [](const char* display) {
        return "zellupo: cannot open display \"" + std::string(display) + "\"\n";
    };
    const QtMessage noX{"qt.qpa.xcb", "could not connect to display"};
    const QtMessage noWayland{"", "Failed to create wl_display"};
    // The platform's name inside the text matters, as the expected line for this failure names the
    // platform.
    const QtMessage noBogus{"qt.qpa.plugin", "Could not find the Qt platform plugin \"bogus\""};
    const struct {
        const char* what;
        Arguments arguments;
        // Filled in by position: the platform list, the X display, the Wayland display, and a flag
        // that is set where Wayland's default socket is there to try.
        DisplaySetting setting;
        // What Qt is taken to have said before giving up. A display counts as opening when no
        // message speaks against it, so ":99" with no messages would pass as usable.
        Messages messages;
        // Empty where some platform can start. A display that was named and failed outranks one
        // that was never set: "wayland;xcb" with only ":99" set reports ":99", not the missing
        // display. A chosen platform is not swapped for another: "xcb" without an X display fails
        // although "wayland-1" is set.
        std::optional<std::string> line;
    } cases[] = {
        {"nothing at all", none, {}, {}, unset},
        {"X11", none, {"", ":0", "", false}, {}, {}},
        {"Wayland", none, {"", "", "wayland-1", false}, {}, {}},
        {"Wayland's default socket",
         none,
         {"", "", "", true},
         {noWayland},
         cannotOpen("wayland-0")},
        {"an X display that does not open", none, {"", ":99", "", false}, {noX}, cannotOpen(":99")},
        {"a compositor that is not there",
         none,
         {"", "", "wayland-9", false},
         {noWayland},
         cannotOpen("wayland-9")},
        {"either one opens", none, {"", ":99", "wayland-1", false}, {noX}, {}},
        {"xcb without DISPLAY", none, {"xcb", "", "wayland-1", true}, {}, unset},
        {"xcb told its display", {"zellupo", "-display", ":0"}, {"xcb", ":99", "", false}, {}, {}},
        {"xcb told another",
         {"zellupo", "-display", ":7"},
         {"xcb", ":0", "", false},
         {noX},
         cannotOpen(":7")},
        {"wayland without one", none, {"wayland-egl", ":0", "", false}, {}, unset},
        {"wayland that does not open",
         none,
         {"wayland", ":0", "wayland-9", false},
         {noWayland},
         cannotOpen("wayland-9")},
        {"a list, one usable", none, {"wayland;xcb", ":0", "", false}, {}, {}},
        {"a list, none usable", none, {"wayland;xcb:nograb", "", "", false}, {}, unset},
        {"a list, the display that does not open named first",
         none,
         {"wayland;xcb", ":99", "", false},
         {noX},
         cannotOpen(":99")},
        {"offscreen", none, {"offscreen", "", "", false}, {}, {}},
        {"with its options", none, {"offscreen:fontengine=freetype", "", "", false}, {}, {}},
        {"the option wins", {"zellupo", "-platform", "minimal"}, {"xcb", "", "", false}, {}, {}},
        {"the last option wins",
         {"zellupo", "--platform", "offscreen", "-platform", "xcb"},
         {"offscreen", "", "", false},
         {},
         unset},
        {"a platform Qt has no plug-in for",
         {"zellupo", "-platform", "bogus"},
         {},
         {noBogus},
         "zellupo: there is no platform \"bogus\"\n"},
        {"after one that is", none, {"bogus;offscreen", "", "", false}, {noBogus}, {}},
    };
    for (const auto& [what, arguments, setting, messages, line] : cases) {
        SCOPED_TRACE(what);
        // Compares optionals, so a row without a line fails on any text at all, even an empty one.
        EXPECT_EQ(displayProblem(arguments, setting, messages), line);
    }
}

// What Qt writes when no platform starts, as Qt 6.4 words it, and the line the program ends
// with instead; where Qt's messages name no cause the program knows, none.
TEST(CommandLine, QtsOwnMessagesTellWhichLineEndsTheProgram) {
    using Arguments = std::vector<std::string>;
    const Arguments none{"zellupo"};
    const QtMessage noX{"qt.qpa.xcb", "could not connect to display :99"};
    // The same complaint with no name after "display ", as Qt words it when no X display is set.
    const QtMessage noXSet{"qt.qpa.xcb", "could not connect to display "};
    const QtMessage noWayland{"", "Failed to create wl_display (No such file or directory)"};
    // Names a platform but no cause, so on its own it leads to no line, as the eglfs row shows.
    const auto found = [](const char* platform) {
        return QtMessage{"qt.qpa.plugin", "Could not load the Qt platform plugin \"" +
                                              std::string(platform) +
                                              "\" in \"\" even though it was found."};
    };
    // This one does lead to a line. The message may have the name in small letters while the line
    // repeats it as the user typed it: "bogus" here, "Bogus" there.
    const auto notFound = [](const char* platform) {
        return QtMessage{"qt.qpa.plugin", "Could not find the Qt platform plugin \"" +
                                              std::string(platform) + "\" in \"\""};
    };
    // Closes each row's messages. It names neither a platform nor a display, so the line has to
    // come from the messages before it.
    const QtMessage fatal{"default",
                          "This application failed to start because no Qt platform plugin "
                          "could be initialized."};
    // The messages alone do not settle the line; the settings decide between causes. The same
    // failed wl_display gives "cannot open display" where "wayland-99" was set, and the no-display
    // message where nothing was.
    const struct {
        const char* what;
        Arguments arguments;
        DisplaySetting setting;
        std::vector<QtMessage> messages;
        std::optional<std::string> line;
    } cases[] = {
        {"nothing set", none, {}, {noXSet, found("xcb"), fatal}, kNoDisplayMessage},
        {"an X display that does not open",
         none,
         {"", ":99", "", false},
         {noX, found("xcb"), fatal},
         "zellupo: cannot open display \":99\"\n"},
        {"a compositor that is not there, tried before X",
         none,
         {"", "", "wayland-99", false},
         {noWayland, found("wayland"), noXSet, found("xcb"), fatal},
         "zellupo: cannot open display \"wayland-99\"\n"},
        {"wayland without a display",
         {"zellupo", "--platform", "wayland"},
         {},
         {noWayland, found("wayland"), fatal},
         kNoDisplayMessage},
        {"a platform without a plug-in",
         {"zellupo", "-platform", "no-such-platform"},
         {},
         {notFound("no-such-platform"), fatal},
         "zellupo: there is no platform \"no-such-platform\"\n"},
        {"named in capitals",
         {"zellupo", "-platform", "Bogus"},
         {},
         {notFound("bogus"), fatal},
         "zellupo: there is no platform \"Bogus\"\n"},
        {"an X display that opens, the plug-in failing otherwise",
         none,
         {"xcb", ":0", "", false},
         {found("xcb"), fatal},
         {}},
        {"a platform that has a plug-in and fails",
         {"zellupo", "-platform", "eglfs"},
         {},
         {found("eglfs"), fatal},
         {}},
    };
    for (const auto& [what, arguments, setting, messages, line] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(displayProblem(arguments, setting, messages), line);
    }
}

}  // namespace
}  // namespace zellupo
