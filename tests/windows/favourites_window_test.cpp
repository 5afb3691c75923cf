/*
 * Checks the favourites window as part of the whole set of windows, opened from the main window's
 * Favourite button. The number boxes write to the shared session as they are stepped, while Ok and
 * Clear settle whether draws use the numbers. Opening the window blocks until it closes, so a test
 * hands over its work as a function that runs while the window is up. Results are read from the
 * session, from the main window's label and from draws made with the main window's own controls.
 */
#include "windows/favourites_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "support/find_control.h"
#include "support/test_window_set.h"
#include "widgets/label.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"
#include "widgets/timer.h"
#include "windows/draws_data_window.h"
#include "windows/main_window.h"

namespace zellupo {
namespace {

using test_support::groupItem;
using test_support::spinEditor;

using test_support::findControl;

// The whole window set; the favourites window is opened from the main window's
// Favourite button and worked while it is up, as the user would.
class FavouritesWindowTest : public ::testing::Test {
protected:
    // Only the main window is shown; the favourites window has to be opened through its button.
    FavouritesWindowTest() { windows.mainWindow().show(); }

    FavouritesWindow& window() { return windows.favouritesWindow(); }
    MainWindow& mainWindow() { return windows.mainWindow(); }
    QPushButton* button(const char* name) { return findControl<QPushButton>(window(), name); }
    QPushButton* mainButton(const char* name) {
        return findControl<QPushButton>(mainWindow(), name);
    }
    // k runs from 1 to 6 and matches the index in session.favourites.
    SpinEdit* numberBox(int k) {
        return findControl<SpinEdit>(window(), QStringLiteral("numberBox%1").arg(k));
    }
    Label* usingFavouritesLabel() {
        return findControl<Label>(mainWindow(), "favouritesInUseLabel");
    }

    // Opens the window with Favourite, runs `work` while it is up, and checks that the
    // window is closed afterwards when `closes` says so (else closes it with Cancel).
    void inWindow(const std::function<void()>& work) {
        bool wasShown = false;
        // The click below does not return while the modal window is up, so the work is queued
        // first and runs from that window's event loop. Capturing by reference holds because this
        // function outlasts the loop.
        QTimer::singleShot(0, qApp, [&] {
            wasShown = QApplication::activeModalWidget() == &window();
            work();
            // Without this, work that leaves the window open would keep the click below from ever
            // returning.
            if (window().isVisible()) QTest::mouseClick(button("cancelButton"), Qt::LeftButton);
        });
        QTest::mouseClick(mainButton("favouriteButton"), Qt::LeftButton);
        EXPECT_TRUE(wasShown);
        EXPECT_FALSE(window().isVisible());
    }
    // Each key press moves the box by one from its present value, so steps add up over several
    // openings.
    void step(int k, int times, Qt::Key key = Qt::Key_Up) {
        for (int i = 0; i < times; ++i) QTest::keyClick(spinEditor(*numberBox(k)), key);
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    std::vector<int> favourites() const {
        std::vector<int> values;
        for (int k = 1; k <= 6; ++k) values.push_back(session.favourites[k]);
        return values;
    }
    // isHidden() tells the label's own state, whereas isVisible() would also be false if a parent
    // were not shown.
    bool labelShown() { return !usingFavouritesLabel()->isHidden(); }

    // A draw as the main window makes it: Generate, Stop, one tick.
    std::vector<int> draw() {
        click(mainButton("generateButton"));
        click(mainButton("stopButton"));
        // The tick is sent by hand, so the test does not wait for the timer's real interval.
        Q_EMIT findControl<Timer>(mainWindow(), "cycleTimer")->timeout();
        std::vector<int> picks;
        // Only entries 1 to pickCount belong to the current draw.
        for (int k = 1; k <= session.pickCount; ++k) picks.push_back(session.picks[k]);
        return picks;
    }
    static bool holds(const std::vector<int>& picks, int value) {
        return std::find(picks.begin(), picks.end(), value) != picks.end();
    }

    // Must come before the two references, which are bound to parts of it.
    test_support::TestWindowSet set;
    DrawSession& session = set.session;
    WindowSet& windows = set.windows();
};

TEST_F(FavouritesWindowTest, OkTurnsFavouritesOnExactlyWhenOneIsNonZero) {
    // Ok with six zeros leaves the favourites off.
    inWindow([&] { click(button("okButton")); });
    EXPECT_FALSE(session.useFavourites);
    EXPECT_FALSE(labelShown());

    inWindow([&] {
        step(3, 17);
        click(button("okButton"));
    });
    EXPECT_TRUE(session.useFavourites);
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(usingFavouritesLabel()->text(), "Using Favourite Numbers");
    EXPECT_EQ(favourites(), (std::vector<int>{0, 0, 17, 0, 0, 0}));
}

TEST_F(FavouritesWindowTest, CancelKeepsTheChangedNumbersButNotTheSwitch) {
    // Off: the new numbers are held but unused; a later OK turns them on.
    inWindow([&] { step(1, 5); });
    // The box wrote to the session as it was stepped, and Cancel does not take that back.
    EXPECT_EQ(session.favourites[1], 5);
    EXPECT_FALSE(session.useFavourites);
    inWindow([&] { click(button("okButton")); });
    EXPECT_TRUE(session.useFavourites);

    // On: a change followed by Cancel is used by the next draw.
    inWindow([&] { step(1, 3); });
    // 5 from the first opening and 3 more from this one.
    EXPECT_EQ(session.favourites[1], 8);
    EXPECT_TRUE(session.useFavourites);
    EXPECT_TRUE(holds(draw(), 8));

    // On, all stepped back to 0, then the close box: still on, draws fully random.
    inWindow([&] {
        step(1, 8, Qt::Key_Down);
        window().close();
    });
    EXPECT_EQ(favourites(), std::vector<int>(6, 0));
    // Closing leaves the switch alone, even with no favourite above zero.
    EXPECT_TRUE(session.useFavourites);
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(draw().size(), 6u);
}

TEST_F(FavouritesWindowTest, ClearZeroesEverythingAndSwitchesOff) {
    inWindow([&] {
        step(2, 4);
        step(6, 9);
        click(button("okButton"));
    });
    ASSERT_TRUE(session.useFavourites);
    inWindow([&] { click(button("clearButton")); });
    EXPECT_FALSE(session.useFavourites);
    EXPECT_FALSE(labelShown());
    EXPECT_EQ(favourites(), std::vector<int>(6, 0));
    // The boxes must follow the session, or the next opening would show old numbers.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(spinEditor(*numberBox(k))->text(), "0");
}

TEST_F(FavouritesWindowTest, SpinBoxesStayWithinZeroAndNinetyNineAndAnEmptyBoxIsZero) {
    inWindow([&] {
        // At 0 a Down has no effect, and of the 105 Ups that follow the last six are ignored at
        // 99.
        step(4, 1, Qt::Key_Down);
        EXPECT_EQ(session.favourites[4], 0);
        step(4, 105);
        EXPECT_EQ(session.favourites[4], 99);
        EXPECT_EQ(spinEditor(*numberBox(4))->text(), "99");

        QLineEdit* editor = spinEditor(*numberBox(4));
        // With the caret in front, Delete takes one digit at a time: "99", "9", then empty. The
        // session follows each edit, and an empty box counts as 0.
        editor->setCursorPosition(0);
        QTest::keyClick(editor, Qt::Key_Delete);
        EXPECT_EQ(editor->text(), "9");
        EXPECT_EQ(session.favourites[4], 9);
        QTest::keyClick(editor, Qt::Key_Delete);
        EXPECT_EQ(editor->text(), "");
        EXPECT_EQ(session.favourites[4], 0);
        QTest::keyClick(editor, Qt::Key_5);  // typing is refused
        EXPECT_EQ(editor->text(), "");
    });
}

TEST_F(FavouritesWindowTest, DrawsHoldTheFavouritesInUse) {
    // Items count from 0, so item 2 stands for three numbers.
    click(groupItem(*findControl<RadioGroup>(mainWindow(), "pickCountGroup"), 2));  // three numbers
    inWindow([&] {
        step(1, 5);
        step(3, 12);
        click(button("okButton"));
    });
    // A single random draw might hold both favourites by chance, so it is repeated twenty times.
    for (int i = 0; i < 20; ++i) {
        const auto picks = draw();
        ASSERT_EQ(picks.size(), 3u);
        EXPECT_TRUE(holds(picks, 5) && holds(picks, 12)) << i;
        EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
    }
}

TEST_F(FavouritesWindowTest, RepeatedAndOutOfRangeFavouritesStillGiveFullDraws) {
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(findControl<SpinEdit>(mainWindow(), "highestNumberBox")->downButton(),
                          Qt::LeftButton);
    // The bound is exclusive, one above the highest number that can be drawn.
    ASSERT_EQ(session.randomBound, 30);  // highest number 29
    inWindow([&] {
        step(1, 7);
        step(2, 7);   // the same favourite twice
        step(4, 75);  // above the highest number
        click(button("okButton"));
    });
    for (int i = 0; i < 20; ++i) {
        const auto picks = draw();
        ASSERT_EQ(picks.size(), 6u);
        // 75 is kept although random numbers stop at 29. The repeated 7 counts once, so 7, 75 and
        // four others make up the six.
        EXPECT_TRUE(holds(picks, 7) && holds(picks, 75)) << i;
        // Compares neighbours only, which finds every repeat because the picks come sorted.
        EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
        EXPECT_EQ(picks.back(), 75);
    }
    // The log line lists the picks in the same order, so the largest ends it.
    EXPECT_TRUE(windows.drawsDataWindow().log().lines().back().ends_with("[75]"));
}

TEST_F(FavouritesWindowTest, OpensOnOkAndEnterPressesTheFocusedButtonOnly) {
    inWindow([&] {
        // With Ok focused from the start, Enter alone accepts the numbers.
        EXPECT_EQ(window().focusWidget(), button("okButton"));
        step(2, 4);
        // No button is the default: Enter in a spin box is refused like any typing.
        QTest::keyClick(spinEditor(*numberBox(2)), Qt::Key_Return);
        EXPECT_TRUE(window().isVisible());
        button("okButton")->setFocus();
        QTest::keyClick(button("okButton"), Qt::Key_Return);
    });
    EXPECT_TRUE(session.useFavourites) << "Enter on Ok did not press Ok";

    inWindow([&] {
        EXPECT_EQ(window().focusWidget(), button("okButton")) << "each opening starts on Ok";
        button("clearButton")->setFocus();
        // The number pad's Enter must press the focused button just as Return does.
        QTest::keyClick(button("clearButton"), Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_FALSE(session.useFavourites) << "Enter on Clear did not press Clear";
}

}  // namespace
}  // namespace zellupo
