/*
 * Drives the program's windows through clicks, timer signals and event loops, and reads the
 * outcome from their controls and from the DrawSession behind them. The fixture supplies the
 * session and, through windows(), the window set; tests that plant session values do so before
 * that call. An open modal window blocks its caller, so the steps to take inside it are handed to
 * whenModal or driveModals, or queued with a zero timer, before the click, exec() or run() that
 * starts the loop. Values seen inside are often kept in locals and checked after the blocking call
 * returns.
 */
#include "app/window_set.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "support/error_recorder.h"
#include "support/find_control.h"
#include "support/modal_driver.h"
#include "support/test_window_set.h"
#include "widgets/guard.h"
#include "widgets/label.h"
#include "widgets/timer.h"
#include "windows/about_box.h"
#include "windows/draws_data_window.h"
#include "windows/favourites_window.h"
#include "windows/main_window.h"
#include "windows/read_me_window.h"

namespace zellupo {
namespace {

using test_support::findControl;
using test_support::whenModal;

// Counts the events of one type that reach the objects it filters.
class EventCounter : public QObject {
public:
    // The count is borrowed: the caller's integer must live as long as the filter is installed.
    EventCounter(QEvent::Type type, int* count) : m_type(type), m_count(count) {}

protected:
    // Passing the event on to QObject, which filters nothing out, lets the watched object still
    // receive it, so counting does not change behaviour.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == m_type) ++*m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

// GoogleTest constructs a new fixture object for every test, so no window or session state carries
// over from one test to the next.
class WindowSetTest : public ::testing::Test {
protected:
    test_support::TestWindowSet program;
    // Bound to a member of program, so it has to be declared after it: members are initialised in
    // order of declaration.
    DrawSession& session = program.session;
};

TEST_F(WindowSetTest, StartsWithOnlyTheMainWindowVisibleAndCentred) {
    // These leftovers are planted before windows() is called, so the zeros read after it show that
    // this call resets the session.
    session.useFavourites = true;
    session.drawNumber = 4;
    session.favourites[2] = 9;
    WindowSet& windows = program.windows();
    EXPECT_FALSE(session.useFavourites);
    EXPECT_EQ(session.drawNumber, 0);
    EXPECT_EQ(session.favourites[2], 0);

    // The zero timer cannot fire until run() is processing events, so these checks see the windows
    // as they stand after start-up.
    QTimer::singleShot(0, qApp, [&] {
        EXPECT_TRUE(windows.mainWindow().isVisible());
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 &windows.aboutBox(), &windows.readMeWindow(), &windows.drawsDataWindow(),
                 &windows.favouritesWindow()}) {
            EXPECT_FALSE(hidden->isVisible()) << hidden->windowTitle().toStdString();
        }
        const QRect screen = windows.mainWindow().screen()->availableGeometry();
        const QPoint offset = windows.mainWindow().frameGeometry().center() - screen.center();
        // Centres are whole pixels, so odd sizes round. The Manhattan length adds both axes: one
        // pixel off in x and one in y gives 2, which still passes.
        EXPECT_LE(offset.manhattanLength(), 2);
        EXPECT_EQ(windows.mainWindow().size(), QSize(334, 308));
        // Closing the main window is what lets run() return; without it the test would wait in the
        // event loop.
        windows.mainWindow().close();
    });
    EXPECT_EQ(windows.run(), 0);
}

// The windows that are not on screen at start-up make their controls only when they are
// first shown; their creation steps have run all the same.
TEST_F(WindowSetTest, HiddenWindowsMakeTheirControlsWhenFirstShown) {
    // Planted before windows() is called; reading 0 further down proves that the start-up steps
    // ran although the hidden windows have no controls yet.
    session.favourites[3] = 12;
    WindowSet& windows = program.windows();
    EXPECT_TRUE(windows.mainWindow().isBuilt());
    const std::vector<FixedWindow*> hidden = {&windows.aboutBox(), &windows.readMeWindow(),
                                              &windows.drawsDataWindow(),
                                              &windows.favouritesWindow()};
    for (FixedWindow* window : hidden) {
        EXPECT_FALSE(window->isBuilt()) << window->windowTitle().toStdString();
        EXPECT_TRUE(window->findChildren<QWidget*>().isEmpty())
            << window->windowTitle().toStdString();
    }
    EXPECT_EQ(session.favourites[3], 0);
    // Five lines are the log's header block alone, with no draw results after it.
    EXPECT_EQ(windows.drawsDataWindow().log().count(), 5);

    for (FixedWindow* window : hidden) {
        // Queued before exec(), which does not return until the window is closed from inside this
        // callback.
        whenModal([window](QWidget* modal) {
            EXPECT_EQ(modal, window);
            EXPECT_FALSE(window->findChildren<QPushButton*>().isEmpty())
                << window->windowTitle().toStdString();
            window->close();
        });
        window->exec();
        EXPECT_TRUE(window->isBuilt());
    }
}

// The Draws Data window's Clear reaches back to the main window; the counts go on.
TEST_F(WindowSetTest, ViewAndClearWorkAcrossTheWindows) {
    WindowSet& windows = program.windows();
    MainWindow& form = windows.mainWindow();
    form.show();
    const auto button = [&form](const char* name) { return findControl<QPushButton>(form, name); };
    const auto caption = [&form] { return findControl<Label>(form, "drawNumberLabel")->text(); };
    // Makes one whole draw. The cycle timer's signal is emitted by hand after Stop, so the test
    // does not depend on the timer's real interval.
    const auto draw = [&] {
        QTest::mouseClick(button("generateButton"), Qt::LeftButton);
        QTest::mouseClick(button("stopButton"), Qt::LeftButton);
        Q_EMIT findControl<Timer>(form, "cycleTimer")->timeout();
    };
    // Opens the Draws Data window with the View button, runs the given checks in it and closes it.
    // The callback is set up first because the click returns only after the modal window has
    // closed.
    const auto view = [&](const std::function<void(DrawsDataWindow&)>& inWindow) {
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &windows.drawsDataWindow());
            inWindow(windows.drawsDataWindow());
            modal->close();
        });
        QTest::mouseClick(button("viewButton"), Qt::LeftButton);
    };
    draw();
    view([](DrawsDataWindow& drawsData) {
        EXPECT_EQ(drawsData.log().line(2), "Total Draw Results : 1 draw");
    });
    draw();
    view([](DrawsDataWindow& drawsData) {
        EXPECT_EQ(drawsData.log().line(2), "Total Draw Results : 2 draws");
        QTest::mouseClick(findControl<QPushButton>(drawsData, "clearButton"), Qt::LeftButton);
        // Clearing takes the log from seven lines, five of header and two results, back to the
        // header's five.
        EXPECT_EQ(drawsData.log().count(), 5);
        EXPECT_FALSE(findControl<QPushButton>(drawsData, "printButton")->isEnabled());
    });
    EXPECT_EQ(caption(), "Draws Cleared");
    EXPECT_FALSE(button("viewButton")->isEnabled());
    EXPECT_EQ(session.drawNumber, 0);
    // A draw after clearing shows which counters restarted: the draw number begins again at 1,
    // while the session total reaches 3, two draws before the clearing and one after.
    draw();
    EXPECT_EQ(caption(), "Draw Number 1");
    EXPECT_EQ(findControl<Label>(form, "sessionLabel")->text(), "Total Draws : 3");
    view([](DrawsDataWindow& drawsData) {
        EXPECT_EQ(drawsData.log().line(2), "Total Draw Results : 1 draw");
        // Five header lines and the one new result.
        EXPECT_EQ(drawsData.log().count(), 6);
        EXPECT_TRUE(findControl<QPushButton>(drawsData, "printButton")->isEnabled());
    });
}

TEST_F(WindowSetTest, WindowsCarryTheirCaptionsAndSizes) {
    WindowSet& windows = program.windows();
    const std::pair<QWidget*, std::pair<const char*, QSize>> expected[] = {
        {&windows.mainWindow(), {"Zellupo", {334, 308}}},
        {&windows.aboutBox(), {"About Zellupo", {229, 259}}},
        {&windows.readMeWindow(), {"Additional Stuff I Want You To Read", {304, 364}}},
        {&windows.drawsDataWindow(), {"Draws Data", {237, 335}}},
        {&windows.favouritesWindow(), {"Enter Favourite Numbers", {165, 166}}},
    };
    for (const auto& [window, captionAndSize] : expected) {
        EXPECT_EQ(window->windowTitle().toStdString(), captionAndSize.first);
        // QWidget::size() leaves out the window frame, so these numbers do not depend on the
        // desktop's decorations.
        EXPECT_EQ(window->size(), captionAndSize.second);
    }
    // The windows opened from another are dialogs with a caption and a close box: some
    // desktops hide a utility window whenever another program is active.
    for (const auto& [window, captionAndSize] : expected) {
        if (window == &windows.mainWindow()) continue;
        EXPECT_EQ(window->windowType(), Qt::Dialog) << captionAndSize.first;
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << captionAndSize.first;
        // The & is nonzero when either button is present, so this demands that both are absent;
        // testFlag with the combined value would be true only with both set.
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            << captionAndSize.first;
    }
    EXPECT_EQ(windows.mainWindow().windowType(), Qt::Window);
    EXPECT_FALSE(windows.mainWindow().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(windows.mainWindow().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// A desktop may activate a window that a modal window blocks (a Wayland compositor does when
// the user clicks it): the keyboard goes back to the modal window, or the keys would reach
// no window at all.
TEST_F(WindowSetTest, AWindowThatAModalWindowBlocksHandsTheKeyboardBackToIt) {
    WindowSet& windows = program.windows();
    MainWindow& main = windows.mainWindow();
    main.show();
    // The first activation has to be over before the filter is installed, or it would be counted
    // as the one provoked below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    int mainActivations = 0;
    EventCounter counter(QEvent::WindowActivate, &mainActivations);
    main.installEventFilter(&counter);
    whenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &windows.aboutBox());
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        main.activateWindow();
        // Waiting for the count to rise proves that the main window really was activated. Without
        // this step the next wait could succeed at once, because the modal window was active to
        // begin with.
        EXPECT_TRUE(QTest::qWaitFor([&] { return mainActivations > 0; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == modal; }));
        // Ends the exec() below, which is still blocking the test body.
        windows.aboutBox().done(0);
    });
    windows.aboutBox().exec();
    // The filter and its count are locals of this test, while the main window outlives them, so
    // the filter comes off before closing sends more events.
    main.removeEventFilter(&counter);
    main.close();
}

TEST_F(WindowSetTest, ExitEndsTheEventLoopWithoutAQuestion) {
    test_support::ErrorRecorder errors;
    WindowSet& windows = program.windows();
    QTimer::singleShot(0, qApp, [&] {
        QTest::mouseClick(findControl<QPushButton>(windows.mainWindow(), "exitButton"),
                          Qt::LeftButton);
        // A confirmation box would be the active modal widget here; null means the click asked
        // nothing.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    });
    EXPECT_EQ(windows.run(), 0);
    EXPECT_FALSE(windows.mainWindow().isVisible());
    EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(WindowSetTest, AboutAndFavouriteShowTheirWindowsModally) {
    WindowSet& windows = program.windows();
    windows.mainWindow().show();
    const std::pair<QPushButton*, QWidget*> buttons[] = {
        {findControl<QPushButton>(windows.mainWindow(), "aboutButton"), &windows.aboutBox()},
        {findControl<QPushButton>(windows.mainWindow(), "favouriteButton"),
         &windows.favouritesWindow()},
    };
    for (const auto& [button, window] : buttons) {
        // Stays null if the click opens no modal window, so the comparison below fails in that
        // case too.
        QWidget* shown = nullptr;
        whenModal([&](QWidget* modal) {
            shown = modal;
            modal->close();
        });
        // Returns only after the callback has closed the window, which is why the window is
        // expected to be hidden straight afterwards.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shown, window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(windows.mainWindow().isVisible());
    }
}

TEST_F(WindowSetTest, ReadMeShowsTheReadMeWindowOverTheAboutBox) {
    WindowSet& windows = program.windows();
    windows.mainWindow().show();
    QWidget* readMe = nullptr;
    bool aboutOpenBelow = false;
    // The steps are used in order, one per modal window, and they nest: the click in the first
    // opens the Read Me window and blocks there while the second runs, so the About box closes
    // last.
    test_support::driveModals({
        [&](QWidget* about) {
            QTest::mouseClick(findControl<QPushButton>(*about, "readMeButton"), Qt::LeftButton);
            about->close();
        },
        [&](QWidget* modal) {
            readMe = modal;
            // Has to be sampled here, while both windows are open; by the time the outer click
            // returns both are closed.
            aboutOpenBelow = windows.aboutBox().isVisible();
            modal->close();
        },
    });
    QTest::mouseClick(findControl<QPushButton>(windows.mainWindow(), "aboutButton"),
                      Qt::LeftButton);
    EXPECT_EQ(readMe, &windows.readMeWindow());
    EXPECT_TRUE(aboutOpenBelow);
    EXPECT_FALSE(windows.aboutBox().isVisible());
}

TEST(ErrorBox, ShowsTheMessageWithAFullStopUnderTheApplicationTitle) {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box blocks runGuarded until it is answered, so its contents are copied out here and OK
    // is clicked to let the guard return.
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    bool wentOn = false;
    // The message is thrown without a full stop and shown with one, so the guard's side adds it.
    runGuarded([] { throw Error("Range check error"); });
    // Reached only if runGuarded swallows the error instead of letting it travel on.
    wentOn = true;
    EXPECT_EQ(caption, "Zellupo");
    EXPECT_EQ(text, "Range check error.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(wentOn);
}

// Covers the program's own Error, a plain std::runtime_error and a body that throws nothing. Three
// guarded calls leave two boxes, so success reports nothing.
TEST(ErrorBox, GuardCatchesEveryStandardError) {
    test_support::ErrorRecorder errors;
    runGuarded([] { throw Error("Integer overflow"); });
    runGuarded([] { throw std::runtime_error("Stream write error"); });
    runGuarded([] {});
    // Asserted rather than expected because the next line indexes the list, which must not be
    // empty.
    ASSERT_EQ(errors.boxes().size(), 2u);
    EXPECT_EQ(errors.boxes()[0].caption, "Zellupo");
    EXPECT_EQ(errors.texts(),
              (std::vector<std::string>{"Integer overflow.", "Stream write error."}));
}

}  // namespace
}  // namespace zellupo
