#include "favour/favour_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/window_set.h"
#include "draws/draws_form.h"
#include "mainwindow/main_form.h"
#include "platform/guard.h"

namespace zellupo {
namespace {

// The whole window set; the favourites window is opened from the main window's
// Favourite button and worked while it is up, as the user would.
class FavouritesTest : public ::testing::Test {
protected:
    FavouritesTest() : windows(session, {dir.filePath("Zellupo.ini"), LocaleSettings{}}) {
        windows.Form1().show();
    }

    Tform4& form4() { return windows.form4(); }
    TForm1& form1() { return windows.Form1(); }

    // Opens the window with Favourite, runs `work` while it is up, and checks that the
    // window is closed afterwards when `closes` says so (else closes it with Cancel).
    void inWindow(const std::function<void()>& work) {
        bool wasShown = false;
        QTimer::singleShot(0, qApp, [&] {
            wasShown = QApplication::activeModalWidget() == &form4();
            work();
            if (form4().isVisible()) QTest::mouseClick(form4().Button2, Qt::LeftButton);
        });
        QTest::mouseClick(form1().Button5, Qt::LeftButton);
        EXPECT_TRUE(wasShown);
        EXPECT_FALSE(form4().isVisible());
    }
    void step(int k, int times, Qt::Key key = Qt::Key_Up) {
        for (int i = 0; i < times; ++i) QTest::keyClick(form4().SpinEditN(k)->editor(), key);
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    std::vector<int> favourites() const {
        std::vector<int> values;
        for (int k = 1; k <= 6; ++k) values.push_back(session.Favourites[k]);
        return values;
    }
    bool labelShown() { return !form1().Label10->isHidden(); }

    // A draw as the main window makes it: Generate, Stop, one tick.
    std::vector<int> draw() {
        click(form1().Button3);
        click(form1().Button6);
        runGuarded([this] { form1().Timer1Timer(); });
        std::vector<int> picks;
        for (int k = 1; k <= session.PickCount; ++k) picks.push_back(session.Picks[k]);
        return picks;
    }
    static bool holds(const std::vector<int>& picks, int value) {
        return std::find(picks.begin(), picks.end(), value) != picks.end();
    }

    QTemporaryDir dir;
    DrawSession session;
    WindowSet windows;
};

TEST_F(FavouritesTest, OkTurnsFavouritesOnExactlyWhenOneIsNonZero) {
    inWindow([&] { click(form4().Button1); });
    EXPECT_FALSE(session.UseFavourites);
    EXPECT_FALSE(labelShown());

    inWindow([&] {
        step(3, 17);
        click(form4().Button1);
    });
    EXPECT_TRUE(session.UseFavourites);
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(form1().Label10->text(), "Using Favourite Numbers");
    EXPECT_EQ(favourites(), (std::vector<int>{0, 0, 17, 0, 0, 0}));
}

TEST_F(FavouritesTest, CancelKeepsTheChangedNumbersButNotTheSwitch) {
    // Off: the new numbers are held but unused; a later OK turns them on.
    inWindow([&] { step(1, 5); });
    EXPECT_EQ(session.Favourites[1], 5);
    EXPECT_FALSE(session.UseFavourites);
    inWindow([&] { click(form4().Button1); });
    EXPECT_TRUE(session.UseFavourites);

    // On: a change followed by Cancel is used by the next draw.
    inWindow([&] { step(1, 3); });
    EXPECT_EQ(session.Favourites[1], 8);
    EXPECT_TRUE(session.UseFavourites);
    EXPECT_TRUE(holds(draw(), 8));

    // On, all stepped back to 0, then the close box: still on, draws fully random.
    inWindow([&] {
        step(1, 8, Qt::Key_Down);
        form4().close();
    });
    EXPECT_EQ(favourites(), std::vector<int>(6, 0));
    EXPECT_TRUE(session.UseFavourites);
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(draw().size(), 6u);
}

TEST_F(FavouritesTest, ClearZeroesEverythingAndSwitchesOff) {
    inWindow([&] {
        step(2, 4);
        step(6, 9);
        click(form4().Button1);
    });
    ASSERT_TRUE(session.UseFavourites);
    inWindow([&] { click(form4().Button3); });
    EXPECT_FALSE(session.UseFavourites);
    EXPECT_FALSE(labelShown());
    EXPECT_EQ(favourites(), std::vector<int>(6, 0));
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(form4().SpinEditN(k)->editor()->text(), "0");
}

TEST_F(FavouritesTest, SpinBoxesStayWithinZeroAndNinetyNineAndAnEmptyBoxIsZero) {
    inWindow([&] {
        step(4, 1, Qt::Key_Down);
        EXPECT_EQ(session.Favourites[4], 0);
        step(4, 105);
        EXPECT_EQ(session.Favourites[4], 99);
        EXPECT_EQ(form4().SpinEditN(4)->editor()->text(), "99");

        QLineEdit* editor = form4().SpinEditN(4)->editor();
        editor->setCursorPosition(0);
        QTest::keyClick(editor, Qt::Key_Delete);
        EXPECT_EQ(editor->text(), "9");
        EXPECT_EQ(session.Favourites[4], 9);
        QTest::keyClick(editor, Qt::Key_Delete);
        EXPECT_EQ(editor->text(), "");
        EXPECT_EQ(session.Favourites[4], 0);
        QTest::keyClick(editor, Qt::Key_5);  // typing is refused
        EXPECT_EQ(editor->text(), "");
    });
}

TEST_F(FavouritesTest, DrawsHoldTheFavouritesInUse) {
    form1().RadioGroup2->setItemIndex(2);  // three numbers
    inWindow([&] {
        step(1, 5);
        step(3, 12);
        click(form4().Button1);
    });
    for (int i = 0; i < 20; ++i) {
        const auto picks = draw();
        ASSERT_EQ(picks.size(), 3u);
        EXPECT_TRUE(holds(picks, 5) && holds(picks, 12)) << i;
        EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
    }
}

TEST_F(FavouritesTest, RepeatedAndOutOfRangeFavouritesStillGiveFullDraws) {
    for (int i = 0; i < 20; ++i) QTest::mouseClick(form1().SpinEdit1->downButton(), Qt::LeftButton);
    ASSERT_EQ(session.RandomBound, 30);  // highest number 29
    inWindow([&] {
        step(1, 7);
        step(2, 7);   // the same favourite twice
        step(4, 75);  // above the highest number
        click(form4().Button1);
    });
    for (int i = 0; i < 20; ++i) {
        const auto picks = draw();
        ASSERT_EQ(picks.size(), 6u);
        EXPECT_TRUE(holds(picks, 7) && holds(picks, 75)) << i;
        EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
        EXPECT_EQ(picks.back(), 75);
    }
    EXPECT_TRUE(windows.Form3().Log().lines().back().ends_with("[75]"));
}

}  // namespace
}  // namespace zellupo
