// How the main window opens from whatever settings file it finds, and what it leaves
// behind at the end.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "app/window_set.h"
#include "support/error_recorder.h"
#include "support/find_control.h"
#include "support/test_window_set.h"
#include "widgets/digit_display.h"
#include "widgets/label.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"
#include "windows/draws_data_window.h"
#include "windows/main_window.h"

namespace zellupo {
namespace {

using test_support::groupItem;

using test_support::findControl;

// The main window's selection as it shows it.
RadioGroup* pickCountGroup(const MainWindow& form) {
    // Controls are looked up by object name, so renaming one in the window means renaming it here.
    return findControl<RadioGroup>(form, "pickCountGroup");
}
SpinEdit* highestNumberBox(const MainWindow& form) {
    return findControl<SpinEdit>(form, "highestNumberBox");
}
QString shownSelectionCaption(const MainWindow& form) {
    return findControl<Label>(form, "selectionLabel")->text();
}

// One settings file and the state it must lead to. The session's values and the shown controls are
// listed apart because they can differ: with Pick=9 and Selection=5 the session holds 9 while the
// window shows six displays.
struct Outcome {
    const char* file;  // nullptr: no settings file
    // Counts from 0, so item 5 stands for six numbers; -1 means that nothing is selected.
    int item;
    int pickCount;
    int spin;
    // One above the highest number that can be drawn: 50 goes with a spin box at 49.
    int randomBound;
    int visibleSlots;
    const char* caption;
};

// GoogleTest finds this by its name and the argument's type, and prints the file's text instead of
// raw bytes. The null case needs its own text, as streaming a null char pointer is undefined.
void PrintTo(const Outcome& o, std::ostream* out) {
    *out << (o.file ? o.file : "(no file)");
}

class StartupOutcome : public ::testing::TestWithParam<Outcome> {};

TEST_P(StartupOutcome, OpensAsTheFileSays) {
    const Outcome& o = GetParam();
    // Gives the settings path now; the file has to be in place before the main window is asked for
    // below.
    test_support::TestWindowSet program;
    if (o.file) {
        // Lives only in this block: its destructor closes the file, so the text is on disk before
        // the window reads it.
        QFile file(program.settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(o.file);
    }
    // Created before the windows, so that an error box shown while they open is caught as well.
    test_support::ErrorRecorder errors;
    const DrawSession& session = program.session;
    {
        MainWindow& form = program.windows().mainWindow();
        EXPECT_EQ(pickCountGroup(form)->currentIndex(), o.item);
        EXPECT_EQ(session.pickCount, o.pickCount);
        EXPECT_EQ(highestNumberBox(form)->value(), o.spin);
        EXPECT_EQ(session.randomBound, o.randomBound);
        for (int k = 1; k <= 7; ++k) {
            const auto* display =
                findControl<DigitDisplay>(form, QStringLiteral("display%1").arg(k));
            // isHidden() tells the display's own state. isVisible() would also be false for each
            // display while the window itself is not on screen.
            EXPECT_EQ(!display->isHidden(), k <= o.visibleSlots) << k;
        }
        EXPECT_EQ(shownSelectionCaption(form).toStdString(), o.caption);
        EXPECT_TRUE(errors.boxes().empty());
    }
    program.endRun();
    EXPECT_TRUE(errors.boxes().empty());
}

// The caption the window is designed with. It stays where the file leaves both item 5 and 49 in
// place, even if Pick is 3 or 9; with Random=40 the caption is written anew and shows the 3.
constexpr const char* kDesign = "6 Numbers Drawn From 1 - 49 inclusive";

// Without a file the start-up 6 and 49 hold; with a file, a missing Pick counts as 0 and a missing
// Random ends at 10. Random is stored one above the highest number, which is kept within 10 to 99:
// 500 gives 499, then 99 and a bound of 100, while 5 gives 4, then 10 and 11. A Selection other
// than 5 overrides Pick with item + 1, so Selection=4 makes it 5, but -1 leaves Pick alone. Too
// large a Selection becomes 6. Of two equal keys the first counts.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupOutcome,
    ::testing::Values(
        Outcome{nullptr, 5, 6, 49, 50, 6, kDesign},
        Outcome{"[Options]\r\n", 5, 0, 10, 11, 6, "0 Numbers Drawn From 1 - 10 inclusive"},
        Outcome{"[Options]\nPick=6\nRandom=50\nSelection=9\n", 6, 7, 49, 50, 7,
                "7 Numbers Drawn From 1 - 49 inclusive"},
        Outcome{"[Options]\nPick=4\nRandom=50\nSelection=-3\n", -1, 4, 49, 50, 6, kDesign},
        Outcome{"[Options]\nPick=6\nRandom=50\nSelection=5\n", 5, 6, 49, 50, 6, kDesign},
        Outcome{"[Options]\nPick=6\nRandom=50\nSelection=4\n", 4, 5, 49, 50, 5,
                "5 Numbers Drawn From 1 - 49 inclusive"},
        Outcome{"[Options]\nPick=6\nRandom=500\nSelection=5\n", 5, 6, 99, 100, 6,
                "6 Numbers Drawn From 1 - 99 inclusive"},
        // The group's handler names 499 first; the spin box then puts it right.
        Outcome{"[Options]\nPick=6\nRandom=500\nSelection=2\n", 2, 3, 99, 100, 3,
                "3 Numbers Drawn From 1 - 99 inclusive"},
        Outcome{"[Options]\nPick=6\nRandom=5\nSelection=5\n", 5, 6, 10, 11, 6,
                "6 Numbers Drawn From 1 - 10 inclusive"},
        Outcome{"[Options]\nPick=3\nRandom=50\nSelection=5\n", 5, 3, 49, 50, 6, kDesign},
        Outcome{"[Options]\nPick=3\nRandom=40\nSelection=5\n", 5, 3, 39, 40, 6,
                "3 Numbers Drawn From 1 - 39 inclusive"},
        Outcome{"[Options]\nPick=3\nRandom=50\nSelection=4\n", 4, 5, 49, 50, 5,
                "5 Numbers Drawn From 1 - 49 inclusive"},
        Outcome{"[Options]\nPick=9\nRandom=50\nSelection=5\n", 5, 9, 49, 50, 6, kDesign},
        // The one value whose highest number does not exist counts as missing.
        Outcome{"[Options]\nPick=6\nRandom=-2147483648\nSelection=5\n", 5, 6, 10, 11, 6,
                "6 Numbers Drawn From 1 - 10 inclusive"},
        Outcome{"[Options]\r\nPick=0x7\r\nRandom=$32\r\nSelection=+4\r\n", 4, 5, 49, 50, 5,
                "5 Numbers Drawn From 1 - 49 inclusive"},
        Outcome{"[options]\n  PICK = 2 \n; Random=20\nrandom=\"31\"\nSelection=1\n", 1, 2, 30, 31,
                2, "2 Numbers Drawn From 1 - 30 inclusive"},
        // A line without "=" is the key, without a value: Pick keeps its start-up 0.
        Outcome{"[Options]\r\nPick\r\nRandom=60\r\nSelection=5\r\n", 5, 0, 59, 60, 6,
                "0 Numbers Drawn From 1 - 59 inclusive"},
        Outcome{"[Options]\nPick\nPick=3\nRandom=60\nSelection=5\n", 5, 0, 59, 60, 6,
                "0 Numbers Drawn From 1 - 59 inclusive"}));

class SettingsAtExit : public ::testing::Test {
protected:
    // Reads without text translation, so the tests see the exact line ends. A file that cannot be
    // opened gives an empty array.
    QByteArray fileBytes() const {
        QFile file(program.settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A run of the program that ends at once.
    void runAndEnd() {
        program.windows();
        program.endRun();
    }
    test_support::TestWindowSet program;
    // Refers into the member above, which therefore has to be declared first.
    DrawSession& session = program.session;
};

TEST_F(SettingsAtExit, FirstRunWritesTheSelectionAndTheNextRunRestoresIt) {
    runAndEnd();
    // No file existed, so these are the start-up values: six numbers, and 49 stored as 50.
    EXPECT_EQ(fileBytes(), "[Options]\r\nPick=6\r\nRandom=50\r\nSelection=5\r\n");
    {
        MainWindow& form = program.windows().mainWindow();
        form.show();
        QTest::mouseClick(groupItem(*pickCountGroup(form), 3), Qt::LeftButton);
        // Seven steps down from 49 give 42, which is saved as 43.
        for (int i = 0; i < 7; ++i) {
            QTest::mouseClick(highestNumberBox(form)->downButton(), Qt::LeftButton);
        }
        program.endRun();
    }
    EXPECT_EQ(fileBytes(), "[Options]\r\nPick=4\r\nRandom=43\r\nSelection=3\r\n");
    // The next run, in a new process: a session as it starts.
    session = DrawSession{};
    const DrawSession& next = session;
    WindowSet& windows = program.windows();
    EXPECT_EQ(pickCountGroup(windows.mainWindow())->currentIndex(), 3);
    EXPECT_EQ(highestNumberBox(windows.mainWindow())->value(), 42);
    EXPECT_EQ(shownSelectionCaption(windows.mainWindow()), "4 Numbers Drawn From 1 - 42 inclusive");
    // The session was reset before this run, so the 4 has to come from the file.
    EXPECT_EQ(next.pickCount, 4);
}

TEST_F(SettingsAtExit, HandEditedValuesGoBackAsTheyStandAndOtherLinesSurvive) {
    {
        QFile file(program.settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; my numbers\n[Options]\nPick=0x7\nSelection=5\nNote=keep me\n[Other]\nA=1\n");
    }
    runAndEnd();
    // Line ends become CRLF throughout and 0x7 is written back as 7. The missing Random, read as a
    // highest number of 10, is added as 11 at the end of its own section, not at the end of the
    // file.
    EXPECT_EQ(fileBytes(),
              "; my numbers\r\n[Options]\r\nPick=7\r\nSelection=5\r\nNote=keep me\r\n"
              "Random=11\r\n[Other]\r\nA=1\r\n");
}

TEST_F(SettingsAtExit, AKeyWithoutAValueGetsItsValueInPlace) {
    {
        QFile file(program.settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Options]\r\nPick\r\nRandom=60\r\nSelection=5\r\n");
    }
    runAndEnd();
    // The bare key's line is completed where it stands; a second Pick line after it would be
    // ignored on the next read.
    EXPECT_EQ(fileBytes(), "[Options]\r\nPick=0\r\nRandom=60\r\nSelection=5\r\n");
}

TEST_F(SettingsAtExit, AnUnwritableFileShowsTheErrorAndTheProgramStillEnds) {
    test_support::ErrorRecorder errors;
    // Not even root can create a folder here.
    const QString unwritable = QStringLiteral("/proc/zellupo-settings/Zellupo.ini");
    {
        // Built directly, as the path has to be this one. Its destructor at the end of the block
        // is what tries to write the settings, so the box may appear only after that.
        WindowSet windows(session, {unwritable, LocaleSettings{}});
        EXPECT_TRUE(errors.boxes().empty());
    }
    // Stops the test here when there is no box, since the lines below read the first one.
    ASSERT_EQ(errors.boxes().size(), 1u);
    EXPECT_EQ(errors.boxes()[0].caption, "Zellupo");
    EXPECT_EQ(errors.boxes()[0].text, "Unable to write to " + unwritable.toStdString() + ".");
}

TEST_F(SettingsAtExit, ClosingTheMainWindowDuringACycleStillWritesTheSettings) {
    {
        WindowSet& windows = program.windows();
        MainWindow& form = windows.mainWindow();
        form.show();
        QTest::mouseClick(groupItem(*pickCountGroup(form), 1), Qt::LeftButton);
        QTest::mouseClick(findControl<QPushButton>(form, "generateButton"), Qt::LeftButton);
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(windows.drawsDataWindow().log().count(), 5);  // no draw was made
        program.endRun();
    }
    // The choice made before closing is kept, and Random keeps its start-up value.
    EXPECT_EQ(fileBytes(), "[Options]\r\nPick=2\r\nRandom=50\r\nSelection=1\r\n");
}

}  // namespace
}  // namespace zellupo
