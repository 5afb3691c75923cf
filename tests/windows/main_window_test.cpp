/*
 * Drives the main window through its real buttons, radio items and spin box, then checks the
 * controls, the shared draw session and the log of the draws data window. The fixture builds a
 * fresh window set for each test, and its helpers look controls up by name. Most tests replace
 * waiting with hand-emitted timer signals: Generate starts a cycle, fifty ticks or a Stop followed
 * by one tick end it, and the outcome is compared with a table of control states. One test lets
 * the timers run in real time to show that a cycle also ends by itself.
 */
#include "windows/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "core/draw.h"
#include "platform/system_facts.h"
#include "support/error_recorder.h"
#include "support/find_control.h"
#include "support/test_window_set.h"
#include "support/wait_one_period.h"
#include "widgets/digit_display.h"
#include "widgets/gauge.h"
#include "widgets/label.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"
#include "widgets/timer.h"
#include "windows/draws_data_window.h"

namespace zellupo {
namespace {

using test_support::groupItem;
using test_support::spinEditor;

// The main window as the program makes it, in the window set that wires it to the others.
class MainWindowTest : public ::testing::Test {
protected:
    // The log is built before any test reads it: it then holds five lines, so the first draw
    // becomes line(5) and the tests count draws as log count minus five.
    MainWindowTest() {
        drawsData.ensureBuilt();
        form.show();
    }

    // Searches the main window only; controls of the draws data window need findControl with that
    // window.
    template <typename Control>
    Control* find(const QString& name) const {
        return test_support::findControl<Control>(form, name);
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QString text(const char* label) const { return find<Label>(label)->text(); }
    RadioGroup* pickCountGroup() const { return find<RadioGroup>("pickCountGroup"); }
    SpinEdit* highestNumberBox() const { return find<SpinEdit>("highestNumberBox"); }
    Gauge* progressGauge() const { return find<Gauge>("progressGauge"); }
    Timer* timer(const char* name) const { return find<Timer>(name); }
    DigitDisplay* display(int k) const {
        return find<DigitDisplay>(QStringLiteral("display%1").arg(k));
    }
    // isHidden() reports the widget's own hidden state, so the answer does not depend on whether
    // the window around it is on screen.
    bool slotVisible(int k) const { return !display(k)->isHidden(); }

    // Ticks the cycle timer as it would tick: only while it is enabled, through its signal.
    void tick(int times = 1) {
        Timer* cycle = timer("cycleTimer");
        // The timer is asked again before each signal, so a tick that ends the cycle also ends the
        // loop, and surplus ticks emit nothing.
        for (int i = 0; i < times && cycle->isEnabled(); ++i) Q_EMIT cycle->timeout();
    }
    // Unlike tick(), emits even while the timer is disabled, which lets a test step the displays
    // in an idle window.
    void spinStep() { Q_EMIT timer("spinTimer")->timeout(); }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void click(const char* name) { click(button(name)); }
    void chooseItem(int index) { click(groupItem(*pickCountGroup(), index)); }
    // Displays are numbered from 1 and the vector from 0: display k is at index k - 1.
    std::vector<bool> visibleSlots() const {
        std::vector<bool> visible;
        for (int k = 1; k <= 7; ++k) visible.push_back(slotVisible(k));
        return visible;
    }
    std::vector<int> displays() const {
        std::vector<int> values;
        for (int k = 1; k <= 7; ++k) values.push_back(display(k)->value());
        return values;
    }

    // The control-state table: which controls are enabled and what is shown.
    struct ControlState {
        // The order of the fields is a contract: controlState() and the constants below fill them
        // by position, and as all are bool, a swapped pair would still compile.
        bool about, exit, generate, view, favourite, stop, youPick, highest, label1;
        // timer1 holds the state of cycleTimer, timer2 that of spinTimer.
        bool timer1, timer2;
        bool operator==(const ControlState&) const = default;
    };
    ControlState controlState() const {
        return {button("aboutButton")->isEnabled(),
                button("exitButton")->isEnabled(),
                button("generateButton")->isEnabled(),
                button("viewButton")->isEnabled(),
                button("favouriteButton")->isEnabled(),
                button("stopButton")->isEnabled(),
                pickCountGroup()->isEnabled(),
                highestNumberBox()->isEnabled(),
                !find<Label>("generatingLabel")->isHidden(),
                timer("cycleTimer")->isEnabled(),
                timer("spinTimer")->isEnabled()};
    }
    // No timer runs before the first Generate: the idle window does nothing.
    static constexpr ControlState kAtStartUp{true, true, true,  false, true, false,
                                             true, true, false, false, false};
    // While a cycle runs, Stop is the only enabled control in the table, the generating label
    // shows and both timers run.
    static constexpr ControlState kGenerating{false, false, false, false, false, true,
                                              false, false, true,  true,  true};
    // Differs from the start-up state in one flag: View is enabled.
    static constexpr ControlState kAfterCycle{true, true, true,  true,  true, false,
                                              true, true, false, false, false};

    // Must stay the first of these members: the references below are bound from it, in order of
    // declaration.
    test_support::TestWindowSet program;
    DrawSession& session = program.session;
    MainWindow& form = program.windows().mainWindow();
    DrawsDataWindow& drawsData = program.windows().drawsDataWindow();
};

TEST_F(MainWindowTest, OpensWithTheDesignSelectionAndStartUpTexts) {
    EXPECT_EQ(pickCountGroup()->currentIndex(), 5);
    EXPECT_EQ(highestNumberBox()->value(), 49);
    EXPECT_EQ(session.pickCount, 6);
    // The bound is one above the highest number, 49 + 1.
    EXPECT_EQ(session.randomBound, 50);
    EXPECT_EQ(visibleSlots(), (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_EQ(text("selectionLabel"), "6 Numbers Drawn From 1 - 49 inclusive");
    // Compared with the facts gathered on the machine running the test, so no owner name is fixed
    // here.
    EXPECT_EQ(text("ownerLabel").toStdString(), gatherSystemFacts().owner);
    // The start time varies from run to run, so only its form is checked.
    EXPECT_TRUE(QRegularExpression("^Started at \\d\\d:\\d\\d:\\d\\d$")
                    .match(text("sessionLabel"))
                    .hasMatch())
        << text("sessionLabel").toStdString();
    EXPECT_EQ(text("drawNumberLabel"), "No Draws Yet");
    EXPECT_TRUE(find<Label>("favouritesInUseLabel")->isHidden());
    EXPECT_EQ(controlState(), kAtStartUp);
    EXPECT_EQ(progressGauge()->value(), 0);
    EXPECT_EQ(form.size(), QSize(334, 308));
    EXPECT_TRUE(button("generateButton")->isDefault());
}

TEST_F(MainWindowTest, ChoosingAnItemSetsCountSlotsCaptionAndClearsTheDisplays) {
    const std::vector<std::vector<bool>> slots = {
        {1, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0},
        {1, 1, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1}};
    const char* captions[] = {
        "1 Number Drawn From 1 - 49 inclusive",  "2 Numbers Drawn From 1 - 49 inclusive",
        "3 Numbers Drawn From 1 - 49 inclusive", "4 Numbers Drawn From 1 - 49 inclusive",
        "5 Numbers Drawn From 1 - 49 inclusive", "6 Numbers Drawn From 1 - 49 inclusive",
        "7 Numbers Drawn From 1 - 49 inclusive"};
    // Item 5 is selected at the start, so it comes last: every choice in the loop is then a real
    // change, and the loop ends on the item that the final check chooses again.
    for (int index : {0, 1, 2, 3, 4, 6, 5}) {
        // Filled with 11 to 17, so that the zeros expected after the choice can only come from
        // clearing.
        for (int k = 1; k <= 7; ++k) display(k)->setValue(10 + k);
        chooseItem(index);
        EXPECT_EQ(pickCountGroup()->currentIndex(), index);
        EXPECT_EQ(session.pickCount, index + 1);
        EXPECT_EQ(text("selectionLabel"), captions[index]);
        EXPECT_EQ(visibleSlots(), slots[index]) << "item " << index;
        EXPECT_EQ(displays(), std::vector<int>(7, 0)) << "item " << index;
    }
    // The item already selected: nothing runs, the displays stay.
    display(1)->setValue(42);
    chooseItem(5);
    EXPECT_EQ(display(1)->value(), 42);
}

TEST_F(MainWindowTest, SpinBoxAndItemsKeepTheCaptionInStep) {
    chooseItem(0);
    EXPECT_EQ(text("selectionLabel"), "1 Number Drawn From 1 - 49 inclusive");
    // Nineteen steps down from 49 give 30, and with it a bound of 31.
    for (int i = 0; i < 19; ++i) click(highestNumberBox()->downButton());
    EXPECT_EQ(highestNumberBox()->value(), 30);
    EXPECT_EQ(session.randomBound, 31);
    EXPECT_EQ(text("selectionLabel"), "1 Number Drawn From 1 - 30 inclusive");
    // A new pick count keeps the highest number chosen before, 30 rather than the initial 49.
    chooseItem(1);
    EXPECT_EQ(text("selectionLabel"), "2 Numbers Drawn From 1 - 30 inclusive");
    EXPECT_EQ(session.pickCount, 2);
}

TEST_F(MainWindowTest, SpinBoxStopsAtItsLimitsWithoutRunningTheHandler) {
    struct Case {
        int limit;
        QWidget* arrow;
        Qt::Key key;
    };
    const Case cases[] = {{99, highestNumberBox()->upButton(), Qt::Key_Up},
                          {10, highestNumberBox()->downButton(), Qt::Key_Down}};
    for (const auto& c : cases) {
        // Moving to the limit does run the handler, giving a bound of 100 or 11; only the steps
        // beyond the limit must not.
        highestNumberBox()->editValue(c.limit);
        EXPECT_EQ(session.randomBound, c.limit + 1);
        // A marker text: the handler would overwrite it with a caption, so its survival shows that
        // neither the arrow nor the key ran it.
        find<Label>("selectionLabel")->setText(QStringLiteral("untouched"));
        click(c.arrow);
        QTest::keyClick(spinEditor(*highestNumberBox()), c.key);
        EXPECT_EQ(highestNumberBox()->value(), c.limit);
        EXPECT_EQ(session.randomBound, c.limit + 1);
        EXPECT_EQ(text("selectionLabel"), "untouched");
    }
}

TEST_F(MainWindowTest, SpinBoxTakesTheUpAndDownKeysAndRefusesEditing) {
    QLineEdit* editor = spinEditor(*highestNumberBox());
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(highestNumberBox()->value(), 50);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(highestNumberBox()->value(), 48);
    EXPECT_EQ(session.randomBound, 49);
    for (Qt::Key key : {Qt::Key_7, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Minus}) {
        // Between the two digits both Backspace and Delete have a character to remove, so neither
        // passes merely for lack of one.
        editor->setCursorPosition(1);
        QTest::keyClick(editor, key);
        EXPECT_EQ(editor->text(), "48") << key;
    }
    // Paste and undo can change a line edit without a typed character, so they are tried
    // separately.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "48");
    EXPECT_EQ(session.randomBound, 49);
}

TEST_F(MainWindowTest, GenerateRunsFiftyTicksToOneDraw) {
    click("generateButton");
    EXPECT_EQ(controlState(), kGenerating);
    EXPECT_TRUE(session.generating);
    tick(49);
    // Each tick adds 2 to the gauge: 49 ticks give 98, with no line logged yet, and the fiftieth
    // gives 100 and the draw.
    EXPECT_EQ(progressGauge()->value(), 98);
    EXPECT_EQ(drawsData.log().count(), 5);
    tick();
    EXPECT_EQ(controlState(), kAfterCycle);
    EXPECT_EQ(progressGauge()->value(), 100);
    EXPECT_EQ(session.drawNumber, 1);
    EXPECT_EQ(session.totalDraws, 1);
    EXPECT_EQ(text("drawNumberLabel"), "Draw Number 1");
    EXPECT_EQ(text("sessionLabel"), "Total Draws : 1");
    ASSERT_EQ(drawsData.log().count(), 6);
    EXPECT_EQ(drawsData.log().line(5), makeResultLine(session));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(display(k)->value(), session.picks[k]);
    // Picks are counted from 1; with six chosen, the seventh stays 0 and its display shows 0 too.
    EXPECT_EQ(session.picks[7], 0);
    // The gauge stays full until the next Generate, which empties it.
    tick(3);
    // The cycle timer is disabled by now, so the ticks above emitted nothing and no second draw
    // was logged.
    EXPECT_EQ(drawsData.log().count(), 6);
    click("generateButton");
    EXPECT_EQ(progressGauge()->value(), 0);
}

TEST_F(MainWindowTest, StopEndsTheCycleAtTheNextTickWithADraw) {
    for (int stops : {1, 2}) {
        click("generateButton");
        tick(3);
        for (int i = 0; i < stops; ++i) click("stopButton");
        // Stop fills the gauge at once, but the draw and the return to idle wait for the next
        // tick.
        EXPECT_EQ(progressGauge()->value(), 100);
        EXPECT_EQ(controlState(), kGenerating);
        tick();
        EXPECT_EQ(controlState(), kAfterCycle);
        // The first pass makes draw 1 and the second draw 2, so the number equals the loop value;
        // a second click on Stop adds no draw.
        EXPECT_EQ(session.drawNumber, stops);
    }
    EXPECT_EQ(drawsData.log().count(), 7);
    EXPECT_EQ(text("sessionLabel"), "Total Draws : 2");
}

// The idle window runs no timer until the first Generate; a tick before it would change
// nothing.
TEST_F(MainWindowTest, BeforeTheFirstGenerateNoTimerRunsAndTicksChangeNothing) {
    // Gives a timer that was wrongly left running real time to fire.
    test_support::waitOnePeriodOf(kTimerResolutionMs);
    EXPECT_EQ(controlState(), kAtStartUp);
    // Emitted directly, because tick() does nothing while the timer is disabled; 60 is more than
    // the 50 ticks of a whole cycle.
    for (int i = 0; i < 60; ++i) Q_EMIT timer("cycleTimer")->timeout();
    EXPECT_EQ(progressGauge()->value(), 0);
    EXPECT_EQ(controlState(), kAtStartUp);
    EXPECT_EQ(session.drawNumber, 0);
    EXPECT_EQ(drawsData.log().count(), 5);
}

TEST_F(MainWindowTest, SpinStepCountsUpAndWrapsAfterTheHighestNumber) {
    // With 10 as the highest number, a display at 10 goes to 1, while one at 3 simply goes to 4.
    highestNumberBox()->editValue(10);
    display(1)->setValue(10);
    display(2)->setValue(3);
    spinStep();
    EXPECT_EQ(display(1)->value(), 1);
    EXPECT_EQ(display(2)->value(), 4);

    highestNumberBox()->editValue(49);
    // A value already above the highest number is not pulled back: 75 counts on to 99 at index 23,
    // then passes through 0 to 1 and 2.
    display(1)->setValue(75);
    std::vector<int> seen;
    for (int i = 0; i < 27; ++i) {
        spinStep();
        seen.push_back(display(1)->value());
    }
    EXPECT_EQ(seen.front(), 76);
    EXPECT_EQ(seen[23], 99);
    EXPECT_EQ(seen[24], 0);
    EXPECT_EQ(seen[25], 1);
    EXPECT_EQ(seen[26], 2);
}

TEST_F(MainWindowTest, AFailedDrawLeavesTheWindowIdleWithTheCountersAdvanced) {
    test_support::ErrorRecorder errors;
    click("generateButton");
    tick();
    // Known values set after the last ordinary tick, so that the check below can tell whether the
    // failed draw touched the displays.
    for (int k = 1; k <= 7; ++k) display(k)->setValue(k);
    session.pickCount = 9;  // as a hand-edited settings file can leave it
    click("stopButton");
    tick();
    EXPECT_EQ(errors.texts(), std::vector<std::string>{"Range check error."});
    EXPECT_EQ(controlState(), kAfterCycle);
    // The number, the total and the draw number label advance despite the failure, while the
    // session label, the displays and the log keep their earlier contents.
    EXPECT_EQ(session.drawNumber, 1);
    EXPECT_EQ(session.totalDraws, 1);
    EXPECT_EQ(text("drawNumberLabel"), "Draw Number 1");
    EXPECT_TRUE(text("sessionLabel").startsWith("Started at "));
    EXPECT_EQ(displays(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(drawsData.log().count(), 5);

    // Choosing an item brings the count back into range and draws succeed again.
    chooseItem(2);
    click("generateButton");
    click("stopButton");
    tick();
    // Still the single box of the failed draw; the second draw added none.
    EXPECT_EQ(errors.boxes().size(), 1u);
    EXPECT_EQ(drawsData.log().count(), 6);
    EXPECT_TRUE(drawsData.log().line(5).starts_with("3/49 : ["));
}

TEST_F(MainWindowTest, ViewRefreshesTheTotalsAndShowsTheDrawsDataWindow) {
    click("generateButton");
    click("stopButton");
    tick();
    // Disabled by hand, so that finding it enabled later proves that View enabled it.
    test_support::findControl<QPushButton>(drawsData, "printButton")->setEnabled(false);
    QWidget* shown = nullptr;
    // Must be queued before the click: View shows the window modally, so the click returns only
    // once this callback, run from the modal event loop, has closed it.
    QTimer::singleShot(0, qApp, [&] {
        shown = QApplication::activeModalWidget();
        if (shown) shown->close();
    });
    click("viewButton");
    EXPECT_EQ(shown, &drawsData);
    EXPECT_TRUE(test_support::findControl<QPushButton>(drawsData, "printButton")->isEnabled());
    EXPECT_EQ(drawsData.log().line(2), "Total Draw Results : 1 draw");
    EXPECT_TRUE(QRegularExpression(R"(^Generated On : \d{1,2}/\d{1,2}/\d\d At \d\d:\d\d:\d\d$)")
                    .match(QString::fromStdString(drawsData.log().line(3)))
                    .hasMatch())
        << drawsData.log().line(3);
}

TEST_F(MainWindowTest, ARealCycleEndsOnItsOwnWithOneDraw) {
    click("generateButton");
    // Generate is disabled during a cycle, so its return marks the end; waiting runs the event
    // loop, and with it the real timers, for at most 15 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button("generateButton")->isEnabled(); }, 15000));
    EXPECT_EQ(drawsData.log().count(), 6);
    EXPECT_EQ(progressGauge()->value(), 100);
    EXPECT_FALSE(timer("cycleTimer")->isEnabled());
    EXPECT_FALSE(timer("spinTimer")->isEnabled());
}

TEST_F(MainWindowTest, TabVisitsTheControlsInTheirOrder) {
    // Without an active window the application has no focus widget, and the Tab keys below would
    // have no target.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    button("generateButton")->setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    // The radio group is a single stop, at its selected item, and the disabled View and Stop are
    // skipped; the sixth Tab comes back to Generate.
    const std::vector<QWidget*> expected{
        button("generateButton"),  groupItem(*pickCountGroup(), 5), spinEditor(*highestNumberBox()),
        button("favouriteButton"), button("aboutButton"),           button("exitButton"),
        button("generateButton")};
    EXPECT_EQ(visited, expected);

    // In the group the arrow keys choose the item.
    groupItem(*pickCountGroup(), 5)->setFocus();
    QTest::keyClick(groupItem(*pickCountGroup(), 5), Qt::Key_Up);
    EXPECT_EQ(pickCountGroup()->currentIndex(), 4);
    EXPECT_EQ(session.pickCount, 5);
    EXPECT_EQ(text("selectionLabel"), "5 Numbers Drawn From 1 - 49 inclusive");
}

TEST_F(MainWindowTest, AfterADrawTheFocusIsBackOnGenerateAndSpaceDrawsAgain) {
    QApplication::setActiveWindow(&form);
    button("generateButton")->setFocus();
    QTest::keyClick(button("generateButton"), Qt::Key_Space);
    ASSERT_TRUE(session.generating);
    EXPECT_NE(form.focusWidget(), button("generateButton")) << "a disabled button keeps no focus";
    tick(50);
    ASSERT_EQ(controlState(), kAfterCycle);
    // Generate lost the focus when the cycle disabled it, so the window has to give it back once
    // the button is enabled again.
    EXPECT_EQ(form.focusWidget(), button("generateButton"));

    // Sent to whichever widget holds the focus, so a new cycle starts only if that is Generate.
    QTest::keyClick(form.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(controlState(), kGenerating);
}

}  // namespace
}  // namespace zellupo
