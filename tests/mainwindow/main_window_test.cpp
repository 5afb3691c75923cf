/*
 * Drives the main window with simulated clicks and keys, then compares its controls, the shared
 * DrawSession and the log of the Draws Data window with the expected state. The fixture wires the
 * windows to one session, so a draw made through the form shows up both in the session and as a
 * new log line. Most tests start a cycle with Generate and advance it by calling the tick handler
 * directly, which avoids waiting; two let the real timers run in the event loop. The control
 * states before, during and after a cycle are kept as three constants and compared whole.
 */
#include "mainwindow/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "about/fake_system.h"
#include "controls/guard.h"
#include "draws/draws_data_window.h"
#include "engine/draw.h"
#include "support/error_recorder.h"

namespace zellupo {
namespace {

// A registry whose registered owner is `owner`.
const Registry& registryOf(const char* owner) {
    // Static, so the returned reference outlives the call and the window may keep it. All callers
    // share this one registry, so a later call with another owner changes it for earlier holders
    // too.
    static testing::FakeRegistry registry;
    registry.setText(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                     "RegisteredOwner", owner);
    return registry;
}

// The main window as the program makes it, with the Draws Data window beside it and
// stand-ins for the About and favourites windows.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
        : form(session, {dir.filePath("Zellupo.ini"), LocaleSettings{}}, registryOf("Ada Tester"),
               linuxSystemQueries()),
          drawsData(session),
          aboutBox(QStringLiteral("About"), 10, 10, Border::ToolWindow),
          favourites(QStringLiteral("Favourites"), 10, 10, Border::ToolWindow) {
        // All members exist by the time the body runs, so the windows can be handed over here. The
        // links and the log are in place before onCreated and show.
        form.setWindows({&aboutBox, &favourites, &drawsData});
        drawsData.setMainWindowControls(form.drawNumberLabel, form.viewButton);
        drawsData.ensureBuilt();
        form.onCreated();
        form.show();
    }

    // Ticks the cycle timer as it would tick: only while it is enabled, through the error guard.
    void tick(int times = 1) {
        // The enabled check comes before every call, so a tick that ends the cycle also ends the
        // loop: tick(3) after a finished cycle calls nothing.
        for (int i = 0; i < times && form.cycleTimer->isEnabled(); ++i) {
            runGuarded([this] { form.onCycleTick(); });
        }
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // The index counts from zero, so index 5 stands for six numbers. The display slots, in
    // contrast, count from one.
    void chooseItem(int index) { click(form.pickCountGroup->button(index)); }
    std::vector<bool> visibleSlots() const {
        std::vector<bool> visible;
        for (int k = 1; k <= 7; ++k) visible.push_back(form.slotVisible(k));
        return visible;
    }
    std::vector<int> displays() const {
        std::vector<int> values;
        for (int k = 1; k <= 7; ++k) values.push_back(form.display(k)->value());
        return values;
    }

    // The control-state table: which controls are enabled and what is shown.
    struct ControlState {
        bool about, exit, generate, view, favourite, stop, youPick, highest, label1;
        bool timer1, timer2;
        // Lets one EXPECT_EQ compare all the flags at once, so a control left in the wrong state
        // fails a test that was written for another one.
        bool operator==(const ControlState&) const = default;
    };
    ControlState controlState() const {
        // The values are matched to the fields by position, so this order must follow the
        // declaration above; all are bool, and the compiler would accept a swap. isHidden reads
        // the label's own hidden state, whether or not the window around it is on screen.
        return {form.aboutButton->isEnabled(),     form.exitButton->isEnabled(),
                form.generateButton->isEnabled(),  form.viewButton->isEnabled(),
                form.favouriteButton->isEnabled(), form.stopButton->isEnabled(),
                form.pickCountGroup->isEnabled(),  form.highestNumberBox->isEnabled(),
                !form.generatingLabel->isHidden(), form.cycleTimer->isEnabled(),
                form.spinTimer->isEnabled()};
    }
    // View is off because there is no draw to show yet. The cycle timer is already enabled,
    // although nothing is being generated.
    static constexpr ControlState kAtStartUp{true, true, true,  false, true, false,
                                             true, true, false, true,  false};
    // Only Stop can be used during a cycle; the label is shown and both timers run.
    static constexpr ControlState kGenerating{false, false, false, false, false, true,
                                              false, false, true,  true,  true};
    // Differs from the start-up state in two flags: View is now on and the cycle timer is off.
    static constexpr ControlState kAfterCycle{true, true, true,  true,  true, false,
                                              true, true, false, false, false};

    // Members are built in this order and destroyed in reverse. The folder and the session come
    // first because the form's constructor takes the settings path and the session, and the log
    // window takes the session as well.
    QTemporaryDir dir;
    DrawSession session;
    MainWindow form;
    DrawsDataWindow drawsData;
    FixedWindow aboutBox;
    FixedWindow favourites;
};

TEST_F(MainWindowTest, OpensWithTheDesignSelectionAndStartUpTexts) {
    EXPECT_EQ(form.pickCountGroup->currentIndex(), 5);
    EXPECT_EQ(form.highestNumberBox->value(), 49);
    EXPECT_EQ(session.pickCount, 6);
    // The bound is exclusive, one above the highest number: 49 in the box gives 50 here.
    EXPECT_EQ(session.randomBound, 50);
    EXPECT_EQ(visibleSlots(), (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_EQ(form.selectionLabel->text(), "6 Numbers Drawn From 1 - 49 inclusive");
    EXPECT_EQ(form.ownerLabel->text(), "Ada Tester");
    // The time depends on when the test runs, so only its form is checked.
    EXPECT_TRUE(QRegularExpression("^Started at \\d\\d:\\d\\d:\\d\\d$")
                    .match(form.sessionLabel->text())
                    .hasMatch())
        << form.sessionLabel->text().toStdString();
    EXPECT_EQ(form.drawNumberLabel->text(), "No Draws Yet");
    EXPECT_TRUE(form.favouritesInUseLabel->isHidden());
    EXPECT_EQ(controlState(), kAtStartUp);
    EXPECT_EQ(form.progressGauge->value(), 0);
    EXPECT_EQ(form.size(), QSize(334, 308));
    EXPECT_TRUE(form.generateButton->isDefault());
}

TEST_F(MainWindowTest, ChoosingAnItemSetsCountSlotsCaptionAndClearsTheDisplays) {
    // Row i has its first i + 1 slots visible: row 2 shows slots 1 to 3.
    const std::vector<std::vector<bool>> slots = {
        {1, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0},
        {1, 1, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1}};
    const char* captions[] = {
        "1 Number Drawn From 1 - 49 inclusive",  "2 Numbers Drawn From 1 - 49 inclusive",
        "3 Numbers Drawn From 1 - 49 inclusive", "4 Numbers Drawn From 1 - 49 inclusive",
        "5 Numbers Drawn From 1 - 49 inclusive", "6 Numbers Drawn From 1 - 49 inclusive",
        "7 Numbers Drawn From 1 - 49 inclusive"};
    // The window opens on item 5, and clicking the selected item does nothing, so 5 cannot come
    // first. Putting it last, after 6, makes each click a real change and leaves item 5 selected
    // for the check below.
    for (int index : {0, 1, 2, 3, 4, 6, 5}) {
        // Fills the displays with 11 to 17, so that the zeros expected afterwards can only come
        // from the click.
        for (int k = 1; k <= 7; ++k) form.display(k)->setValue(10 + k);
        chooseItem(index);
        EXPECT_EQ(form.pickCountGroup->currentIndex(), index);
        EXPECT_EQ(session.pickCount, index + 1);
        EXPECT_EQ(form.selectionLabel->text(), captions[index]);
        EXPECT_EQ(visibleSlots(), slots[index]) << "item " << index;
        EXPECT_EQ(displays(), std::vector<int>(7, 0)) << "item " << index;
    }
    // The item already selected: nothing runs, the displays stay.
    form.display(1)->setValue(42);
    chooseItem(5);
    EXPECT_EQ(form.display(1)->value(), 42);
}

TEST_F(MainWindowTest, SpinBoxAndItemsKeepTheCaptionInStep) {
    chooseItem(0);
    EXPECT_EQ(form.selectionLabel->text(), "1 Number Drawn From 1 - 49 inclusive");
    // Nineteen steps down from 49 give 30, and the bound follows to 31.
    for (int i = 0; i < 19; ++i) click(form.highestNumberBox->downButton());
    EXPECT_EQ(form.highestNumberBox->value(), 30);
    EXPECT_EQ(session.randomBound, 31);
    EXPECT_EQ(form.selectionLabel->text(), "1 Number Drawn From 1 - 30 inclusive");
    chooseItem(1);
    EXPECT_EQ(form.selectionLabel->text(), "2 Numbers Drawn From 1 - 30 inclusive");
    EXPECT_EQ(session.pickCount, 2);
}

TEST_F(MainWindowTest, SpinBoxStopsAtItsLimitsWithoutRunningTheHandler) {
    struct Case {
        int limit;
        QWidget* arrow;
        Qt::Key key;
    };
    const Case cases[] = {{99, form.highestNumberBox->upButton(), Qt::Key_Up},
                          {10, form.highestNumberBox->downButton(), Qt::Key_Down}};
    for (const auto& c : cases) {
        // Setting the value in code also updates the bound: 99 gives 100 and 10 gives 11.
        form.highestNumberBox->setValue(c.limit);
        EXPECT_EQ(session.randomBound, c.limit + 1);
        // A marker for the handler. At the limit a needless run would write the same bound again
        // and go unnoticed, but it would replace this text with the usual caption.
        form.selectionLabel->setText(QStringLiteral("untouched"));
        click(c.arrow);
        QTest::keyClick(form.highestNumberBox->editor(), c.key);
        EXPECT_EQ(form.highestNumberBox->value(), c.limit);
        EXPECT_EQ(session.randomBound, c.limit + 1);
        EXPECT_EQ(form.selectionLabel->text(), "untouched");
    }
}

TEST_F(MainWindowTest, SpinBoxTakesTheUpAndDownKeysAndRefusesEditing) {
    QLineEdit* editor = form.highestNumberBox->editor();
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(form.highestNumberBox->value(), 50);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(form.highestNumberBox->value(), 48);
    EXPECT_EQ(session.randomBound, 49);
    for (Qt::Key key : {Qt::Key_7, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Minus}) {
        // With the cursor between the 4 and the 8, Backspace and Delete each have a digit to
        // remove, and a typed character would land inside the number.
        editor->setCursorPosition(1);
        QTest::keyClick(editor, key);
        EXPECT_EQ(editor->text(), "48") << key;
    }
    // Paste and undo can change a line edit without a digit being typed, so they are tried
    // separately.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "48");
    EXPECT_EQ(session.randomBound, 49);
}

TEST_F(MainWindowTest, GenerateRunsFiftyTicksToOneDraw) {
    click(form.generateButton);
    EXPECT_EQ(controlState(), kGenerating);
    EXPECT_TRUE(session.generating);
    // The gauge gains 2 a tick, so 49 ticks bring it to 98 and the fiftieth to 100. The log holds
    // five lines before the first draw, and none is added until that last tick.
    tick(49);
    EXPECT_EQ(form.progressGauge->value(), 98);
    EXPECT_EQ(drawsData.log().count(), 5);
    tick();
    EXPECT_EQ(controlState(), kAfterCycle);
    EXPECT_EQ(form.progressGauge->value(), 100);
    EXPECT_EQ(session.drawNumber, 1);
    EXPECT_EQ(session.totalDraws, 1);
    EXPECT_EQ(form.drawNumberLabel->text(), "Draw Number 1");
    EXPECT_EQ(form.sessionLabel->text(), "Total Draws : 1");
    ASSERT_EQ(drawsData.log().count(), 6);
    EXPECT_EQ(drawsData.log().line(5), makeResultLine(session));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(form.display(k)->value(), session.picks[k]);
    // Six numbers were drawn, so the seventh place stays zero, and the loop above has checked that
    // its display is zero too.
    EXPECT_EQ(session.picks[7], 0);
    // The gauge stays full until the next Generate, which empties it.
    tick(3);
    EXPECT_EQ(drawsData.log().count(), 6);
    click(form.generateButton);
    EXPECT_EQ(form.progressGauge->value(), 0);
}

TEST_F(MainWindowTest, StopEndsTheCycleAtTheNextTickWithADraw) {
    // The second pass clicks Stop twice to show that the extra click adds no draw. The pass number
    // equals the draws made so far, which is why it also serves as the expected draw number.
    for (int stops : {1, 2}) {
        click(form.generateButton);
        tick(3);
        for (int i = 0; i < stops; ++i) click(form.stopButton);
        // Stop only fills the gauge; the controls keep their generating state until the next tick
        // makes the draw.
        EXPECT_EQ(form.progressGauge->value(), 100);
        EXPECT_EQ(controlState(), kGenerating);
        tick();
        EXPECT_EQ(controlState(), kAfterCycle);
        EXPECT_EQ(session.drawNumber, stops);
    }
    EXPECT_EQ(drawsData.log().count(), 7);
    EXPECT_EQ(form.sessionLabel->text(), "Total Draws : 2");
}

TEST_F(MainWindowTest, TicksBeforeTheFirstGenerateChangeNothing) {
    // More ticks than a whole cycle needs. The timer is enabled from the start, so the handler
    // really is called.
    tick(60);
    EXPECT_EQ(form.progressGauge->value(), 0);
    EXPECT_EQ(controlState(), kAtStartUp);
    EXPECT_EQ(session.drawNumber, 0);
}

// A tick that changes nothing before the first Generate puts the cycle timer to sleep: it
// stays enabled, and Generate or Stop wakes it, so that the next tick does what it did.
TEST_F(MainWindowTest, BeforeTheFirstGenerateTheCycleTimerSleepsUntilGenerateOrStop) {
    const std::pair<const char*, void (*)(MainWindow&)> wakers[] = {
        {"Generate", [](MainWindow& w) { QTest::mouseClick(w.generateButton, Qt::LeftButton); }},
        {"Stop", [](MainWindow& w) { w.stop(); }},  // only code reaches Stop before a cycle
    };
    for (const auto& [what, wake] : wakers) {
        // Each way of waking needs a window that has never generated, so the session, window and
        // log are made anew instead of using the fixture's.
        DrawSession fresh;
        MainWindow window(fresh, {dir.filePath("Zellupo.ini"), LocaleSettings{}},
                          registryOf("Ada Tester"), linuxSystemQueries());
        DrawsDataWindow log(fresh);
        window.setWindows({&aboutBox, &favourites, &log});
        window.onCreated();
        window.show();
        EXPECT_TRUE(window.cycleTimer->isTicking()) << what;
        // The first real tick comes within a few of the timer's periods.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.cycleTimer->isTicking(); }, 5000)) << what;
        EXPECT_TRUE(window.cycleTimer->isEnabled()) << what;
        EXPECT_EQ(window.progressGauge->value(), 0) << what;
        EXPECT_EQ(fresh.drawNumber, 0) << what;

        wake(window);
        EXPECT_TRUE(window.cycleTimer->isTicking()) << what;
        // Fills the gauge, so the single handler call below finishes the cycle with one draw,
        // whichever way the timer was woken.
        window.stop();
        runGuarded([&] { window.onCycleTick(); });
        EXPECT_EQ(fresh.drawNumber, 1) << what;
        EXPECT_EQ(log.log().count(), 6) << what;
        EXPECT_FALSE(window.cycleTimer->isTicking()) << what;
    }
}

TEST_F(MainWindowTest, SpinStepCountsUpAndWrapsAfterTheHighestNumber) {
    form.highestNumberBox->setValue(10);
    form.display(1)->setValue(10);
    form.display(2)->setValue(3);
    // With 10 as the highest number, a display at 10 goes back to 1, while one at 3 simply moves
    // on to 4.
    form.onSpinTick();
    EXPECT_EQ(form.display(1)->value(), 1);
    EXPECT_EQ(form.display(2)->value(), 4);

    form.highestNumberBox->setValue(49);
    // A display can stand above the highest number. It wraps to 1 only from exactly that number,
    // so 75 with a limit of 49 counts on to 99, reached at step 24, then shows 0 and goes on with
    // 1 and 2.
    form.display(1)->setValue(75);
    std::vector<int> seen;
    for (int i = 0; i < 27; ++i) {
        form.onSpinTick();
        seen.push_back(form.display(1)->value());
    }
    EXPECT_EQ(seen.front(), 76);
    EXPECT_EQ(seen[23], 99);
    EXPECT_EQ(seen[24], 0);
    EXPECT_EQ(seen[25], 1);
    EXPECT_EQ(seen[26], 2);
}

TEST_F(MainWindowTest, AFailedDrawLeavesTheWindowIdleWithTheCountersAdvanced) {
    testing::ErrorRecorder errors;
    click(form.generateButton);
    tick();
    // Gives each display a known value, so the check after the failure can tell that the draw
    // wrote to none of them.
    for (int k = 1; k <= 7; ++k) form.display(k)->setValue(k);
    session.pickCount = 9;  // as a hand-edited settings file can leave it
    click(form.stopButton);
    tick();
    EXPECT_EQ(errors.texts(), std::vector<std::string>{"Range check error."});
    EXPECT_EQ(controlState(), kAfterCycle);
    // The counters and the draw number label change before the error is raised; the session label,
    // the displays and the log would follow later and so keep their old contents.
    EXPECT_EQ(session.drawNumber, 1);
    EXPECT_EQ(session.totalDraws, 1);
    EXPECT_EQ(form.drawNumberLabel->text(), "Draw Number 1");
    EXPECT_TRUE(form.sessionLabel->text().startsWith("Started at "));
    EXPECT_EQ(displays(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(drawsData.log().count(), 5);

    // Choosing an item brings the count back into range and draws succeed again.
    chooseItem(2);
    click(form.generateButton);
    click(form.stopButton);
    tick();
    // Still the one error from before, so the second draw raised none.
    EXPECT_EQ(errors.boxes().size(), 1u);
    EXPECT_EQ(drawsData.log().count(), 6);
    EXPECT_TRUE(drawsData.log().line(5).starts_with("3/49 : ["));
}

TEST_F(MainWindowTest, ViewRefreshesTheTotalsAndShowsTheDrawsDataWindow) {
    click(form.generateButton);
    click(form.stopButton);
    tick();
    drawsData.printButton->setEnabled(false);
    QWidget* shown = nullptr;
    // The click on View does not return until the modal window closes. This callback is queued
    // beforehand and runs in that window's own event loop, where it notes the window and closes
    // it; without it the test would hang.
    QTimer::singleShot(0, qApp, [&] {
        shown = QApplication::activeModalWidget();
        if (shown) shown->close();
    });
    click(form.viewButton);
    EXPECT_EQ(shown, &drawsData);
    EXPECT_TRUE(drawsData.printButton->isEnabled());
    EXPECT_EQ(drawsData.log().line(2), "Total Draw Results : 1 draw");
    EXPECT_TRUE(QRegularExpression(R"(^Generated On : \d{1,2}/\d{1,2}/\d\d At \d\d:\d\d:\d\d$)")
                    .match(QString::fromStdString(drawsData.log().line(3)))
                    .hasMatch())
        << drawsData.log().line(3);
}

TEST_F(MainWindowTest, ARealCycleEndsOnItsOwnWithOneDraw) {
    click(form.generateButton);
    // Generate is enabled again only when the cycle ends, so it serves as the finish signal. No
    // tick() is called here; the 15 seconds are just an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.generateButton->isEnabled(); }, 15000));
    EXPECT_EQ(drawsData.log().count(), 6);
    EXPECT_EQ(form.progressGauge->value(), 100);
    EXPECT_FALSE(form.cycleTimer->isEnabled());
    EXPECT_FALSE(form.spinTimer->isEnabled());
}

TEST_F(MainWindowTest, TabVisitsTheControlsInTheirOrder) {
    form.activateWindow();
    // Without an active window focusWidget() returns null, and the key clicks below need a widget
    // to go to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.generateButton->setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    // Six presses from Generate visit five other controls and return to it, which shows that the
    // order closes into a ring. The group counts as one stop, at its selected button, and the
    // disabled View and Stop are passed over.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected{form.generateButton,
                                         form.pickCountGroup->button(5),
                                         form.highestNumberBox->editor(),
                                         form.favouriteButton,
                                         form.aboutButton,
                                         form.exitButton,
                                         form.generateButton};
    EXPECT_EQ(visited, expected);

    // In the group the arrow keys choose the item.
    form.pickCountGroup->button(5)->setFocus();
    QTest::keyClick(form.pickCountGroup->button(5), Qt::Key_Up);
    EXPECT_EQ(form.pickCountGroup->currentIndex(), 4);
    EXPECT_EQ(session.pickCount, 5);
    EXPECT_EQ(form.selectionLabel->text(), "5 Numbers Drawn From 1 - 49 inclusive");
}

TEST_F(MainWindowTest, AfterADrawTheFocusIsBackOnGenerateAndSpaceDrawsAgain) {
    QApplication::setActiveWindow(&form);
    form.generateButton->setFocus();
    QTest::keyClick(form.generateButton, Qt::Key_Space);
    ASSERT_TRUE(session.generating);
    EXPECT_NE(form.focusWidget(), form.generateButton) << "a disabled button keeps no focus";
    tick(50);
    ASSERT_EQ(controlState(), kAfterCycle);
    EXPECT_EQ(form.focusWidget(), form.generateButton);

    // The key goes to whatever has the focus, so a new cycle starts only if the focus really came
    // back to Generate.
    QTest::keyClick(form.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(controlState(), kGenerating);
}

}  // namespace
}  // namespace zellupo
