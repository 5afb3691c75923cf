/*
 * Drives the main window through its buttons, spin box and timers and checks the controls, the
 * shared DrawSession and the log of the Draws Data window. A draw cycle starts with Generate,
 * advances with Timer1 and ends in one draw, either when the gauge is full or at the tick after
 * Stop. Most tests call the timer handlers directly to get an exact number of steps; one lets the
 * real timers run. Whole-window checks compare a ControlState with one of three constants: at
 * start-up, generating and after a cycle.
 */
#include "mainwindow/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "about/fake_system.h"
#include "draws/draws_form.h"
#include "engine/draw.h"
#include "platform/guard.h"
#include "support/error_recorder.h"

namespace zellupo {
namespace {

// A registry whose registered owner is `owner`.
const Registry& registryOf(const char* owner) {
    // Static, so the returned reference stays valid for as long as a form may use it. Calls share
    // the one registry, and a later owner replaces the earlier one.
    static testing::FakeRegistry registry;
    registry.setText(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                     "RegisteredOwner", owner);
    return registry;
}

// The main window as the program makes it, with the Draws Data window beside it and
// stand-ins for the About and favourites windows.
class MainFormTest : public ::testing::Test {
protected:
    MainFormTest()
        : form(session, {dir.filePath("Zellupo.ini"), LocaleSettings{}}, registryOf("Ada Tester"),
               linuxSystemQueries()),
          drawsData(session),
          aboutBox(QStringLiteral("About"), 10, 10, Border::ToolWindow),
          favourites(QStringLiteral("Favourites"), 10, 10, Border::ToolWindow) {
        // drawsData is declared after form and so does not exist yet when form is constructed; the
        // two are linked here, before FormCreate and show.
        form.setWindows({&aboutBox, &favourites, &drawsData});
        drawsData.setMainWindowControls(form.Label6, form.Button4);
        form.FormCreate();
        form.show();
    }

    // Ticks Timer1 as the timer would: only while it is enabled, through the error guard.
    void tick(int times = 1) {
        // Enabled() is asked again before each tick, so a cycle that ends partway stops the loop,
        // and ticks asked for after a cycle do nothing. The guard reports an error raised by the
        // handler instead of letting it end the test.
        for (int i = 0; i < times && form.Timer1->Enabled(); ++i) {
            runGuarded([this] { form.Timer1Timer(); });
        }
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void chooseItem(int index) { click(form.RadioGroup2->button(index)); }
    std::vector<bool> visibleSlots() const {
        std::vector<bool> visible;
        for (int k = 1; k <= 7; ++k) visible.push_back(form.slotVisible(k));
        return visible;
    }
    std::vector<int> displays() const {
        std::vector<int> values;
        for (int k = 1; k <= 7; ++k) values.push_back(form.DigitsN(k)->Value());
        return values;
    }

    // The control-state table: which controls are enabled and what is shown.
    struct ControlState {
        // The constants below fill these fields by position, so the order here, in controlState()
        // and in the constants must stay the same.
        bool about, exit, generate, view, favourite, stop, youPick, highest, label1;
        bool timer1, timer2;
        bool operator==(const ControlState&) const = default;
    };
    ControlState controlState() const {
        // Label1 is asked with isHidden(), which tells whether the label itself was hidden,
        // whatever the state of its window.
        return {
            form.Button1->isEnabled(),     form.Button2->isEnabled(),   form.Button3->isEnabled(),
            form.Button4->isEnabled(),     form.Button5->isEnabled(),   form.Button6->isEnabled(),
            form.RadioGroup2->isEnabled(), form.SpinEdit1->isEnabled(), !form.Label1->isHidden(),
            form.Timer1->Enabled(),        form.Timer2->Enabled()};
    }
    // Timer1 already runs at start-up although no cycle is on; View is off because there is no
    // draw to show.
    static constexpr ControlState kAtStartUp{true, true, true,  false, true, false,
                                             true, true, false, true,  false};
    static constexpr ControlState kGenerating{false, false, false, false, false, true,
                                              false, false, true,  true,  true};
    // Differs from start-up in two places: View is now enabled and Timer1 is off.
    static constexpr ControlState kAfterCycle{true, true, true,  true,  true, false,
                                              true, true, false, false, false};

    // Members are destroyed in reverse order, so the session and the folder outlive the windows
    // that were given them.
    QTemporaryDir dir;
    DrawSession session;
    TForm1 form;
    TForm3 drawsData;
    Form aboutBox;
    Form favourites;
};

TEST_F(MainFormTest, OpensWithTheDesignSelectionAndStartUpTexts) {
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), 5);
    EXPECT_EQ(form.SpinEdit1->Value(), 49);
    EXPECT_EQ(session.PickCount, 6);
    // The bound is one above the highest number, since a result below 50 is at most 49.
    EXPECT_EQ(session.RandomBound, 50);
    EXPECT_EQ(visibleSlots(), (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_EQ(form.Label2->text(), "6 Numbers Drawn From 1 - 49 inclusive");
    EXPECT_EQ(form.Label5->text(), "Ada Tester");
    EXPECT_TRUE(QRegularExpression("^Started at \\d\\d:\\d\\d:\\d\\d$")
                    .match(form.Label7->text())
                    .hasMatch())
        << form.Label7->text().toStdString();
    EXPECT_EQ(form.Label6->text(), "No Draws Yet");
    EXPECT_TRUE(form.Label10->isHidden());
    EXPECT_EQ(controlState(), kAtStartUp);
    EXPECT_EQ(form.Gauge1->Progress(), 0);
    EXPECT_EQ(form.size(), QSize(334, 308));
    EXPECT_TRUE(form.Button3->isDefault());
}

TEST_F(MainFormTest, ChoosingAnItemSetsCountSlotsCaptionAndClearsTheDisplays) {
    const std::vector<std::vector<bool>> slots = {
        {1, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0},
        {1, 1, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1}};
    const char* captions[] = {
        "1 Number Drawn From 1 - 49 inclusive",  "2 Numbers Drawn From 1 - 49 inclusive",
        "3 Numbers Drawn From 1 - 49 inclusive", "4 Numbers Drawn From 1 - 49 inclusive",
        "5 Numbers Drawn From 1 - 49 inclusive", "6 Numbers Drawn From 1 - 49 inclusive",
        "7 Numbers Drawn From 1 - 49 inclusive"};
    // Item 5 is selected at first, so it comes last: each click is then a real change, and the
    // loop ends on the item that the check after it clicks again.
    for (int index : {0, 1, 2, 3, 4, 6, 5}) {
        // Non-zero values, 11 to 17, make the clearing visible, in the hidden slots as well.
        for (int k = 1; k <= 7; ++k) form.DigitsN(k)->setValue(10 + k);
        chooseItem(index);
        EXPECT_EQ(form.RadioGroup2->ItemIndex(), index);
        EXPECT_EQ(session.PickCount, index + 1);
        EXPECT_EQ(form.Label2->text(), captions[index]);
        EXPECT_EQ(visibleSlots(), slots[index]) << "item " << index;
        EXPECT_EQ(displays(), std::vector<int>(7, 0)) << "item " << index;
    }
    // The item already selected: nothing runs, the displays stay.
    form.DigitsN(1)->setValue(42);
    chooseItem(5);
    EXPECT_EQ(form.DigitsN(1)->Value(), 42);
}

TEST_F(MainFormTest, SpinBoxAndItemsKeepTheCaptionInStep) {
    chooseItem(0);
    EXPECT_EQ(form.Label2->text(), "1 Number Drawn From 1 - 49 inclusive");
    // 19 steps down from 49 give 30, and so a bound of 31.
    for (int i = 0; i < 19; ++i) click(form.SpinEdit1->downButton());
    EXPECT_EQ(form.SpinEdit1->Value(), 30);
    EXPECT_EQ(session.RandomBound, 31);
    EXPECT_EQ(form.Label2->text(), "1 Number Drawn From 1 - 30 inclusive");
    chooseItem(1);
    EXPECT_EQ(form.Label2->text(), "2 Numbers Drawn From 1 - 30 inclusive");
    EXPECT_EQ(session.PickCount, 2);
}

TEST_F(MainFormTest, SpinBoxStopsAtItsLimitsWithoutRunningTheHandler) {
    struct Case {
        int limit;
        QWidget* arrow;
        Qt::Key key;
    };
    const Case cases[] = {{99, form.SpinEdit1->upButton(), Qt::Key_Up},
                          {10, form.SpinEdit1->downButton(), Qt::Key_Down}};
    for (const auto& c : cases) {
        // Reaching the limit through setValue does run the handler, as the bound shows: 100 for 99
        // and 11 for 10.
        form.SpinEdit1->setValue(c.limit);
        EXPECT_EQ(session.RandomBound, c.limit + 1);
        // A marker text: the handler rewrites this caption, so the text survives only if neither
        // the arrow nor the key runs it.
        form.Label2->setCaption(QStringLiteral("untouched"));
        click(c.arrow);
        QTest::keyClick(form.SpinEdit1->editor(), c.key);
        EXPECT_EQ(form.SpinEdit1->Value(), c.limit);
        EXPECT_EQ(session.RandomBound, c.limit + 1);
        EXPECT_EQ(form.Label2->text(), "untouched");
    }
}

TEST_F(MainFormTest, SpinBoxTakesTheUpAndDownKeysAndRefusesEditing) {
    QLineEdit* editor = form.SpinEdit1->editor();
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(form.SpinEdit1->Value(), 50);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(form.SpinEdit1->Value(), 48);
    EXPECT_EQ(session.RandomBound, 49);
    for (Qt::Key key : {Qt::Key_7, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Minus}) {
        // Between the 4 and the 8, both Backspace and Delete have a digit they could remove.
        editor->setCursorPosition(1);
        QTest::keyClick(editor, key);
        EXPECT_EQ(editor->text(), "48") << key;
    }
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "48");
    EXPECT_EQ(session.RandomBound, 49);
}

TEST_F(MainFormTest, GenerateRunsFiftyTicksToOneDraw) {
    click(form.Button3);
    EXPECT_EQ(controlState(), kGenerating);
    EXPECT_TRUE(session.Generating);
    // Each tick adds 2 to the gauge, so 49 ticks give 98 and the 50th fills it and makes the draw.
    tick(49);
    EXPECT_EQ(form.Gauge1->Progress(), 98);
    EXPECT_EQ(drawsData.Log().count(), 5);
    tick();
    EXPECT_EQ(controlState(), kAfterCycle);
    EXPECT_EQ(form.Gauge1->Progress(), 100);
    EXPECT_EQ(session.DrawNumber, 1);
    EXPECT_EQ(session.TotalDraws, 1);
    EXPECT_EQ(form.Label6->text(), "Draw Number 1");
    EXPECT_EQ(form.Label7->text(), "Total Draws : 1");
    ASSERT_EQ(drawsData.Log().count(), 6);
    EXPECT_EQ(drawsData.Log().line(5), MakeResultLine(session));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(form.DigitsN(k)->Value(), session.Picks[k]);
    // Only six numbers are drawn, and the unused seventh pick is 0, which its display shows as
    // well.
    EXPECT_EQ(session.Picks[7], 0);
    // The gauge stays full until the next Generate, which empties it.
    tick(3);
    EXPECT_EQ(drawsData.Log().count(), 6);
    click(form.Button3);
    EXPECT_EQ(form.Gauge1->Progress(), 0);
}

TEST_F(MainFormTest, StopEndsTheCycleAtTheNextTickWithADraw) {
    // `stops` is both the number of clicks on Stop and the number of the cycle. The second cycle
    // shows that clicking Stop twice still gives one draw, so DrawNumber goes from 1 to 2.
    for (int stops : {1, 2}) {
        click(form.Button3);
        tick(3);
        for (int i = 0; i < stops; ++i) click(form.Button6);
        // Stop only fills the gauge; the controls stay in the generating state until the next tick
        // makes the draw.
        EXPECT_EQ(form.Gauge1->Progress(), 100);
        EXPECT_EQ(controlState(), kGenerating);
        tick();
        EXPECT_EQ(controlState(), kAfterCycle);
        EXPECT_EQ(session.DrawNumber, stops);
    }
    EXPECT_EQ(drawsData.Log().count(), 7);
    EXPECT_EQ(form.Label7->text(), "Total Draws : 2");
}

TEST_F(MainFormTest, TicksBeforeTheFirstGenerateChangeNothing) {
    // Timer1 is enabled at start-up, so all 60 ticks reach the handler, more than the 50 that
    // would complete a cycle.
    tick(60);
    EXPECT_EQ(form.Gauge1->Progress(), 0);
    EXPECT_EQ(controlState(), kAtStartUp);
    EXPECT_EQ(session.DrawNumber, 0);
}

TEST_F(MainFormTest, SpinStepCountsUpAndWrapsAfterTheHighestNumber) {
    form.SpinEdit1->setValue(10);
    form.DigitsN(1)->setValue(10);
    form.DigitsN(2)->setValue(3);
    // Called directly, without a cycle: with 10 as the highest number, a display at 10 goes to 1
    // and one at 3 goes to 4.
    form.Timer2Timer();
    EXPECT_EQ(form.DigitsN(1)->Value(), 1);
    EXPECT_EQ(form.DigitsN(2)->Value(), 4);

    form.SpinEdit1->setValue(49);
    // A value already above the highest number is not brought back to 1. It counts on from 76 to
    // 99, reached at index 23, and then passes through 0 before 1.
    form.DigitsN(1)->setValue(75);
    std::vector<int> seen;
    for (int i = 0; i < 27; ++i) {
        form.Timer2Timer();
        seen.push_back(form.DigitsN(1)->Value());
    }
    EXPECT_EQ(seen.front(), 76);
    EXPECT_EQ(seen[23], 99);
    EXPECT_EQ(seen[24], 0);
    EXPECT_EQ(seen[25], 1);
    EXPECT_EQ(seen[26], 2);
}

TEST_F(MainFormTest, AFailedDrawLeavesTheWindowIdleWithTheCountersAdvanced) {
    testing::ErrorRecorder errors;
    click(form.Button3);
    tick();
    // Set after the first tick, so that a failed draw that cleared or changed the displays would
    // show.
    for (int k = 1; k <= 7; ++k) form.DigitsN(k)->setValue(k);
    session.PickCount = 9;  // as a hand-edited settings file can leave it
    click(form.Button6);
    tick();
    // A count of 9 is more than the 7 picks there are, so the draw raises an error, which the
    // guard hands to the recorder.
    EXPECT_EQ(errors.texts(), std::vector<std::string>{"Range check error."});
    EXPECT_EQ(controlState(), kAfterCycle);
    EXPECT_EQ(session.DrawNumber, 1);
    EXPECT_EQ(session.TotalDraws, 1);
    EXPECT_EQ(form.Label6->text(), "Draw Number 1");
    // The error comes after the counters and Label6 are updated but before the total is shown, so
    // this label keeps its start-up text and no line is logged.
    EXPECT_TRUE(form.Label7->text().startsWith("Started at "));
    EXPECT_EQ(displays(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(drawsData.Log().count(), 5);

    // Choosing an item brings the count back into range and draws succeed again.
    chooseItem(2);
    click(form.Button3);
    click(form.Button6);
    tick();
    // Still the one error from before: the second draw added none.
    EXPECT_EQ(errors.boxes().size(), 1u);
    EXPECT_EQ(drawsData.Log().count(), 6);
    EXPECT_TRUE(drawsData.Log().line(5).starts_with("3/49 : ["));
}

TEST_F(MainFormTest, ViewRefreshesTheTotalsAndShowsTheDrawsDataWindow) {
    click(form.Button3);
    click(form.Button6);
    tick();
    // Disabled beforehand, so that finding it enabled afterwards shows that View did it.
    drawsData.Button1->setEnabled(false);
    QWidget* shown = nullptr;
    // Queued before the click because View opens a modal window and the click returns only once
    // that closes. The callback runs in the modal window's own event loop, notes which window is
    // up and closes it, without which the test would hang.
    QTimer::singleShot(0, qApp, [&] {
        shown = QApplication::activeModalWidget();
        if (shown) shown->close();
    });
    click(form.Button4);
    EXPECT_EQ(shown, &drawsData);
    EXPECT_TRUE(drawsData.Button1->isEnabled());
    EXPECT_EQ(drawsData.Log().line(2), "Total Draw Results : 1 draw");
    EXPECT_TRUE(QRegularExpression(R"(^Generated On : \d{1,2}/\d{1,2}/\d\d At \d\d:\d\d:\d\d$)")
                    .match(QString::fromStdString(drawsData.Log().line(3)))
                    .hasMatch())
        << drawsData.Log().line(3);
}

TEST_F(MainFormTest, ARealCycleEndsOnItsOwnWithOneDraw) {
    click(form.Button3);
    // The wait runs the event loop, so the real timers tick; it ends as soon as Generate is
    // enabled again, or fails after 15 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Button3->isEnabled(); }, 15000));
    EXPECT_EQ(drawsData.Log().count(), 6);
    EXPECT_EQ(form.Gauge1->Progress(), 100);
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_FALSE(form.Timer2->Enabled());
}

TEST_F(MainFormTest, TabVisitsTheControlsInTheirOrder) {
    form.activateWindow();
    // Keyboard focus is only given in the active window, so the test cannot go on before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Button3->setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    // Six tabs lead through the other five stops and back to Generate. Button4 and Button6 are
    // disabled at start-up and are passed over, and the radio group is a single stop, at its
    // selected item.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected{form.Button3,
                                         form.RadioGroup2->button(5),
                                         form.SpinEdit1->editor(),
                                         form.Button5,
                                         form.Button1,
                                         form.Button2,
                                         form.Button3};
    EXPECT_EQ(visited, expected);

    // In the group the arrow keys choose the item.
    form.RadioGroup2->button(5)->setFocus();
    // Up moves from item 5 to item 4 and selects it as a click would, so the count becomes 5 and
    // the caption follows.
    QTest::keyClick(form.RadioGroup2->button(5), Qt::Key_Up);
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), 4);
    EXPECT_EQ(session.PickCount, 5);
    EXPECT_EQ(form.Label2->text(), "5 Numbers Drawn From 1 - 49 inclusive");
}

}  // namespace
}  // namespace zellupo
