/*
 * Works a real draws-data window with simulated mouse clicks and key presses and checks its
 * layout, focus order, log text, saved files and printing. The tests play the main window's part:
 * they raise the counters of a session the window shares with them, append the draw's line, and
 * call for fresh totals when the window would be opened. The text exists twice, in the window's
 * log and in its text view, and many checks hold one against the other. A modal dialog blocks the
 * call that opens it, so the steps that answer it are armed beforehand. Further fixtures add a
 * temporary folder for saving and a silent local socket for printing.
 */
#include "windows/draws_data_window.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "support/error_recorder.h"
#include "support/find_control.h"
#include "support/modal_driver.h"
#include "widgets/label.h"

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds these overloads by argument-dependent lookup, so they stand in the global
// namespace with the Qt types and not inside zellupo.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

namespace zellupo {
namespace {

using test_support::driveModals;
using test_support::findControl;
using test_support::ModalStep;

// The parentheses matter: with braces the initializer-list constructor would be chosen and give
// the two characters "%=" (37 is '%') instead of 37 equals signs.
const std::string kLogRule(37, '=');
// The two sample lines differ, so a search or a comparison shows which draw the log holds and in
// what order.
const std::string kFirstDraw = "6/49 : [05] - [12] - [23] - [31] - [40] - [47]";
const std::string kSecondDraw = "6/49 : [02] - [09] - [17] - [26] - [38] - [44]";

// A file that cannot be opened gives "<missing>", which keeps an absent file apart from an empty
// one. It is opened without the Text flag, so "\r\n" line ends come back just as they are on disk.
QByteArray fileContents(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// GoogleTest builds a new fixture for each test, so the session counters start afresh and no log
// lines carry over from one test to the next.
class DrawsDataWindowTest : public ::testing::Test {
protected:
    // The window is already visible when a test body starts; tests about closed windows or exec()
    // hide it first. The control pointers are null until the lookups by object name here have run.
    DrawsDataWindowTest() {
        form.show();
        introLabel = findControl<Label>(form, "introLabel");
        logView = findControl<QPlainTextEdit>(form, "logView");
        buttonPanel = findControl<QFrame>(form, "buttonPanel");
        printButton = findControl<QPushButton>(form, "printButton");
        saveButton = findControl<QPushButton>(form, "saveButton");
        clearButton = findControl<QPushButton>(form, "clearButton");
        exitButton = findControl<QPushButton>(form, "exitButton");
    }

    // The two draws the main window would append and count.
    void makeTwoDraws() {
        // The counters are raised here because appendLine leaves them alone. After one call on a
        // new session both stand at 2; they part at Clear, which sets drawNumber to 0 and keeps
        // totalDraws.
        for (const std::string& line : {kFirstDraw, kSecondDraw}) {
            ++session.drawNumber;
            ++session.totalDraws;
            form.appendLine(line);
        }
    }

    // What View does before it shows the window.
    void refresh() { form.refreshTotals(session.drawNumber, "12/31/97", "11:58:07 PM"); }

    [[nodiscard]] QStringList memoLines() const {
        return logView->toPlainText().split(QLatin1Char('\n'));
    }

    // The four buttons, and whether the main window's View may stay on: no Clear reported.
    [[nodiscard]] std::vector<bool> buttonStates() const {
        // The order is Print, Save, Clear, Exit, View. The last value turns false at the first
        // logCleared signal and stays so, because the spy keeps what it has recorded.
        return {printButton->isEnabled(), saveButton->isEnabled(), clearButton->isEnabled(),
                exitButton->isEnabled(), clearReports.isEmpty()};
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Declared before the window, so it is built earlier and destroyed later and is there for as
    // long as the window can report an error.
    test_support::ErrorRecorder errors;
    DrawSession session;
    // Member order counts here: the session must exist before the window that is built on it, and
    // the window before the spy that connects to its signal.
    DrawsDataWindow form{session};
    QSignalSpy clearReports{&form, &DrawsDataWindow::logCleared};
    Label* introLabel = nullptr;
    QPlainTextEdit* logView = nullptr;
    QFrame* buttonPanel = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* exitButton = nullptr;
};

// Pins the pixel layout. The label ends at 69, the log runs from 72 to 305 (72 + 233), and the
// panel from 306 to 335 (306 + 29), which is the window's full height.
TEST_F(DrawsDataWindowTest, IsLaidOutAsDesigned) {
    EXPECT_EQ(form.windowTitle(), "Draws Data");
    EXPECT_EQ(form.size(), QSize(237, 335));
    EXPECT_EQ(form.windowType(), Qt::Dialog);

    EXPECT_EQ(introLabel->geometry(), QRect(0, 0, 237, 69));
    EXPECT_EQ(introLabel->text(),
              "On this page you are able to view previous draw data (this session only) and print "
              "or save it out for later use. You can also clear the contents of this box to start "
              "a fresh list. Its all very simple. Just click Exit when your done.");
    EXPECT_EQ(introLabel->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_TRUE(introLabel->wordWrap());
    // Asks the label how tall its text becomes when wrapped at the window's width with the font in
    // use, so a larger font or a longer text fails here.
    EXPECT_LE(introLabel->heightForWidth(237), 69) << "the label's text is cut off";

    EXPECT_EQ(logView->geometry(), QRect(0, 72, 237, 233));
    EXPECT_TRUE(logView->isReadOnly());
    EXPECT_EQ(logView->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(logView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(logView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The log takes no focus from Tab, which keeps it out of the buttons' cycle; it can still be
    // focused in other ways.
    EXPECT_FALSE(logView->focusPolicy() & Qt::TabFocus);
    // The widest line a draw adds is shown whole.
    form.appendLine("7/99 : [99] - [99] - [99] - [99] - [99] - [99] - [99]");
    // With the caret after the last character, the caret's rectangle marks the right edge of the
    // line just added.
    logView->moveCursor(QTextCursor::End);
    EXPECT_LT(logView->cursorRect().right(), logView->viewport()->width());

    EXPECT_EQ(buttonPanel->geometry(), QRect(0, 306, 237, 29));
    // The left edges are 53 pixels apart: 45 for a button and 8 for the gap, so 16, 69, 122 and
    // 175.
    const std::pair<QPushButton*, std::pair<const char*, int>> buttons[] = {
        {printButton, {"&Print", 16}},
        {saveButton, {"&Save", 69}},
        {clearButton, {"&Clear", 122}},
        {exitButton, {"&Exit", 175}}};
    for (const auto& [button, captionAndLeft] : buttons) {
        EXPECT_EQ(button->text(), captionAndLeft.first);
        // Mapped to the window, so the expected value does not depend on where the button's parent
        // widget lies.
        EXPECT_EQ(button->mapTo(&form, QPoint(0, 0)).x(), captionAndLeft.second);
        EXPECT_EQ(button->size(), QSize(45, 21));
        EXPECT_TRUE(button->isEnabled());
        // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
        // press one without its having the focus. Both flags must stay off for the keyboard tests
        // below to hold.
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

// Four Tabs from Print must end on Print again. If the log were in the cycle, it would show up in
// the list and push the last button out.
TEST_F(DrawsDataWindowTest, TabGoesPrintSaveClearExitAndSkipsTheLog) {
    // QApplication::focusWidget() gives null while no window is active, so the window is activated
    // before the focus is set.
    QApplication::setActiveWindow(&form);
    printButton->setFocus();
    std::vector<QWidget*> order;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{saveButton, clearButton, exitButton, printButton}));
}

TEST_F(DrawsDataWindowTest, ReturnPressesOnlyTheFocusedButton) {
    QApplication::setActiveWindow(&form);
    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton* button : {printButton, saveButton, clearButton, exitButton}) {
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    // Gives the counts in the order Print, Save, Clear, Exit. They are totals since the start of
    // the test, which is why the Clear press is still counted after the Exit press.
    const auto clickCounts = [&clicks] {
        std::vector<qsizetype> counts;
        counts.reserve(clicks.size());
        for (const auto& spy : clicks) counts.push_back(spy->count());
        return counts;
    };

    // From the log none of these keys may press a button. Escape matters most, since a QDialog by
    // default closes on it.
    logView->setFocus();
    QTest::keyClick(logView, Qt::Key_Return);
    QTest::keyClick(logView, Qt::Key_Enter);
    QTest::keyClick(logView, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(clickCounts(), (std::vector<qsizetype>{0, 0, 0, 0}));

    clearButton->setFocus();
    QTest::keyClick(clearButton, Qt::Key_Return);
    EXPECT_EQ(clickCounts(), (std::vector<qsizetype>{0, 0, 1, 0}));
    exitButton->setFocus();
    // The Enter key of the number pad is a different key code from Return and comes with the
    // keypad modifier, so it is tried on its own.
    QTest::keyClick(exitButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clickCounts(), (std::vector<qsizetype>{0, 0, 1, 1}));
    EXPECT_FALSE(form.isVisible());
}

// A keyboard or screen-reader user reaches the log with Alt+L, outside the buttons' Tab
// cycle, and moves through it line by line; the view follows the caret.
TEST_F(DrawsDataWindowTest, AltLTakesTheKeyboardIntoTheLogLineByLine) {
    // Sixty draws are far more than the 233-pixel view can show, so the scroll bar has a range and
    // a scroll can be told from standing still.
    for (int i = 0; i < 30; ++i) makeTwoDraws();
    QApplication::setActiveWindow(&form);
    clearButton->setFocus();
    QTest::keyClick(clearButton, Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(logView->hasFocus());
    QTest::keyClick(logView, Qt::Key_Down);
    QTest::keyClick(logView, Qt::Key_Down);
    // Blocks count from 0 and the caret stands at the top after an append, so two Downs bring it
    // to block 2, which is visible without scrolling.
    EXPECT_EQ(logView->textCursor().blockNumber(), 2);
    EXPECT_EQ(logView->verticalScrollBar()->value(), 0);
    QTest::keyClick(logView, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(logView->textCursor().blockNumber(), logView->document()->blockCount() - 1);
    // Scrolled down to show the caret's line.
    EXPECT_GT(logView->verticalScrollBar()->value(), 0);
    // The caret's rectangle is in viewport coordinates, so it can be compared directly with the
    // viewport's own rectangle.
    EXPECT_TRUE(logView->viewport()->rect().contains(logView->cursorRect()));
    // The keys moved the caret and added no lines: the view still has one line for each line of
    // the log.
    EXPECT_EQ(memoLines().size(), static_cast<qsizetype>(form.log().lines().size()));
    // Tab leaves the log for the buttons' cycle, which does not come back to it.
    QTest::keyClick(logView, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), logView);
}

// Whatever button was used last, the window opens on Exit, so that Enter at once clears
// nothing.
TEST_F(DrawsDataWindowTest, EachOpeningStartsOnExitSoEnterClearsNothing) {
    makeTwoDraws();
    // Clear comes first as the worst case: if the window kept its old focus, the Return below
    // would wipe the log.
    for (QPushButton* usedLast : {clearButton, printButton, saveButton}) {
        QApplication::setActiveWindow(&form);
        // The focus is left on the button under test before hiding, so only the window's own
        // opening code can bring it to Exit.
        usedLast->setFocus();
        form.hide();
        form.show();
        QApplication::setActiveWindow(&form);
        // ASSERT and not EXPECT, because the Return that follows would press whatever button has
        // the focus, which might open a dialog.
        ASSERT_EQ(form.focusWidget(), exitButton) << usedLast->text().toStdString();
        QTest::keyClick(form.focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(clearReports.isEmpty());
        EXPECT_EQ(static_cast<qsizetype>(form.log().lines().size()), memoLines().size());
        // Equal line counts alone would also hold after a Clear that emptied log and view alike,
        // so the draw itself is looked for.
        EXPECT_TRUE(std::find(form.log().lines().begin(), form.log().lines().end(), kSecondDraw) !=
                    form.log().lines().end());
        // Return pressed Exit and closed the window. It must be up again before the next round
        // gives the focus to another button.
        form.show();
    }
}

TEST_F(DrawsDataWindowTest, ViewShowsTheTotalsOfOneAndOfTwoDraws) {
    // Only drawNumber is raised, since that is the number refresh() passes on for the totals line.
    ++session.drawNumber;
    form.appendLine(kFirstDraw);
    refresh();
    EXPECT_EQ(memoLines(),
              (QStringList{"Zellupo  Ver  2.21  By  Orrelby", kLogRule.c_str(),
                           "Total Draw Results : 1 draw", "Generated On : 12/31/97 At 11:58:07 PM",
                           kLogRule.c_str(), kFirstDraw.c_str()}));

    ++session.drawNumber;
    form.appendLine(kSecondDraw);
    EXPECT_EQ(memoLines().at(2), "Total Draw Results : 1 draw") << "only View refreshes";
    // exec() shows the window itself, as a modal one, so it is hidden first.
    form.hide();
    QString shownTotals;
    // Armed before exec(), which does not return until the window closes. The step reads the
    // totals while the window is up and then ends the loop with Exit.
    driveModals({[&](QWidget* modal) {
        EXPECT_EQ(modal, &form);
        shownTotals = memoLines().at(2);
        click(exitButton);
    }});
    refresh();
    form.exec();
    EXPECT_EQ(shownTotals, "Total Draw Results : 2 draws");
    EXPECT_FALSE(form.isVisible());
    // Five header lines and two draws.
    EXPECT_EQ(memoLines().size(), 7);
}

TEST_F(DrawsDataWindowTest, ClearLeavesTheClearedHeaderAndSwitchesButtonsOff) {
    makeTwoDraws();
    refresh();
    click(clearButton);

    const std::vector<std::string> cleared = {"Zellupo  Ver  2.21  By  Orrelby", kLogRule,
                                              "Total Draw Results : Cleared",
                                              "Generated On : Cleared", kLogRule};
    // The log is compared whole, so the two draws must be gone and the header kept, with both of
    // its changing lines reading "Cleared".
    EXPECT_EQ(form.log().lines(), cleared);
    EXPECT_EQ(memoLines().size(), 5);
    EXPECT_EQ(memoLines().at(2), "Total Draw Results : Cleared");
    // Print, Save and Clear are off, Exit stays on, and the last false stands for the one Clear
    // reported to the main window.
    EXPECT_EQ(buttonStates(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_TRUE(form.isVisible());
    // Clear restarts the numbering of this list but not the session's total: drawNumber goes from
    // 2 to 0 while totalDraws stays at 2.
    EXPECT_EQ(session.drawNumber, 0);
    EXPECT_EQ(session.totalDraws, 2);
    EXPECT_EQ(clearReports.count(), 1);
    EXPECT_TRUE(errors.boxes().empty());

    // The next draw starts the list again under the cleared header.
    ++session.drawNumber;
    // drawNumber went from 0 to 1, so the refreshed header says "1 draw" although two draws were
    // made before the Clear.
    form.appendLine(kSecondDraw);
    refresh();
    EXPECT_EQ(memoLines(),
              (QStringList{"Zellupo  Ver  2.21  By  Orrelby", kLogRule.c_str(),
                           "Total Draw Results : 1 draw", "Generated On : 12/31/97 At 11:58:07 PM",
                           kLogRule.c_str(), kSecondDraw.c_str()}));
}

// However the user left the view (scrolled down, text selected), every change to the log
// shows it whole from the top, with nothing selected.
TEST_F(DrawsDataWindowTest, TheViewFollowsTheLogAndShowsItFromTheTopAfterEachChange) {
    // Reads the log at the moment of the call, so it has to be called after the change and not
    // before.
    const auto logText = [this] {
        QStringList lines;
        for (const std::string& line : form.log().lines()) lines << QString::fromStdString(line);
        return lines.join(QLatin1Char('\n'));
    };
    // The entries run in this order on one window, and the last two rely on the Clear before them.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"draw", [this] { makeTwoDraws(); }},
        {"View", [this] { refresh(); }},
        {"Clear", [this] { click(clearButton); }},
        {"draw after Clear", [this] { makeTwoDraws(); }},
        {"View after Clear", [this] { refresh(); }},
    };
    for (int i = 0; i < 30; ++i) makeTwoDraws();
    for (const auto& [what, change] : changes) {
        // Puts the view in the state furthest from the expected one before each change: all text
        // selected and scrolled to the very bottom.
        logView->selectAll();
        logView->verticalScrollBar()->setValue(logView->verticalScrollBar()->maximum());
        change();
        EXPECT_EQ(logView->toPlainText(), logText()) << what;
        EXPECT_EQ(logView->verticalScrollBar()->value(), 0) << what;
        EXPECT_FALSE(logView->textCursor().hasSelection()) << what;
        EXPECT_EQ(logView->textCursor().position(), 0) << what;
    }
}

// Draws made while the window is closed leave its view alone; the next View brings all
// their lines in with one change to the view's text, however many there are.
TEST_F(DrawsDataWindowTest, DrawsWhileClosedReachTheViewInOneChangeAtTheNextView) {
    makeTwoDraws();
    refresh();
    form.hide();
    QTextDocument* document = logView->document();
    // characterCount() includes the separator that ends the last block, so one less is the
    // position just after the last visible character.
    const int endBefore = document->characterCount() - 1;
    // contentsChange carries the position, the characters removed and the characters added; the
    // count below uses the position.
    QSignalSpy changes(document, &QTextDocument::contentsChange);
    for (int i = 0; i < 50; ++i) makeTwoDraws();
    EXPECT_EQ(changes.count(), 0) << "a draw changed the closed window's view";
    // Still the five header lines and the first two draws, although the log itself has grown by
    // 100 lines.
    EXPECT_EQ(document->blockCount(), 7);

    refresh();
    // Counts the changes at or after the old end of the text, which is where new draws go.
    // Rewriting the header happens earlier in the text and is left out. Going from "2 draws" to
    // "102 draws" only moves the end further back, so the appended lines are counted either way.
    const auto atTheEnd = std::count_if(
        changes.begin(), changes.end(),
        [endBefore](const QList<QVariant>& change) { return change.at(0).toInt() >= endBefore; });
    EXPECT_EQ(atTheEnd, 1) << "changes to the view: " << changes.count();
    QStringList logLines;
    for (const std::string& line : form.log().lines()) logLines << QString::fromStdString(line);
    EXPECT_EQ(memoLines(), logLines);
    // Two draws before closing and 50 times two while closed.
    EXPECT_EQ(memoLines().at(2), "Total Draw Results : 102 draws");
}

// Save goes through the real file dialog: the steps type a name and answer the questions.
class DrawsDataSave : public DrawsDataWindowTest {
protected:
    // Types name into the file dialog (unless it is empty) and presses Save.
    static ModalStep typeAndSave(const QString& name, QString* offered = nullptr) {
        // The step runs later, inside the dialog's event loop, so name is copied into it. The
        // string behind offered is written at that time and must live until save() returns. The
        // ASSERT macros leave the step early, which needs a function returning void.
        return [name, offered](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "no file dialog";
            // "fileNameEdit" and "buttonBox" are object names inside Qt's own file dialog, so
            // these steps need that dialog and not a native one.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            // Read before anything is typed, or the name offered by the program would be lost.
            if (offered != nullptr) *offered = edit->text();
            if (!name.isEmpty()) {
                // As a user types into the field: it has the focus, so the name typed takes
                // the place of the file selected in the list.
                QApplication::setActiveWindow(dialog);
                edit->setFocus();
                EXPECT_TRUE(edit->hasFocus());
                edit->setText(name);
            }
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_NE(buttons, nullptr);
            click(buttons->button(QDialogButtonBox::Save));
        };
    }

    // Also needed as the last step after a question answered with No, since the file dialog is
    // then still open and would keep save() from returning.
    static ModalStep cancel() {
        return [](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "no file dialog";
            click(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                      ->button(QDialogButtonBox::Cancel));
        };
    }

    // Records the file the dialog offers - its folder and the name it starts with - and
    // cancels.
    static ModalStep recordOffer(QString* offered) {
        // Joins the dialog's folder and the name field to a full path, so the result can be
        // compared with path().
        return [offered](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "no file dialog";
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            *offered = dialog->directory().filePath(edit->text());
            // Builds a cancel step and runs it at once on the same dialog.
            cancel()(modal);
        };
    }

    // Answers the question that is up and records its text.
    ModalStep answer(QMessageBox::StandardButton button) {
        // Not static like the other steps, because it adds to the fixture's list of questions.
        // That list shows how many questions came up and in which order.
        return [this, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << "no question";
            // The text is taken before the click, which closes the box.
            questions.push_back(box->text());
            EXPECT_EQ(box->windowTitle(), "Save Zellupo Data File");
            EXPECT_TRUE(box->button(button)->icon().isNull());
            click(box->button(button));
        };
    }

    // Clicks Save with the steps armed.
    void save(std::vector<ModalStep> steps) {
        // The steps must be armed first: the click returns only when the file dialog and its
        // questions are finished.
        driveModals(std::move(steps));
        click(saveButton);
    }

    [[nodiscard]] QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // The bytes a saved file must hold. The first Save test spells them out in full, so the others
    // can compare with the log's own text.
    [[nodiscard]] QByteArray logBytes() const {
        return QByteArray::fromStdString(form.log().text());
    }
    // The name is the full path with its final extension, so comparing the question also checks
    // the extension that was added.
    static QString createText(const QString& name) {
        return name + QStringLiteral(" does not exist.\nDo you want to create it?");
    }
    static QString replaceText(const QString& name) {
        return name + QStringLiteral(" already exists.\nDo you want to replace it?");
    }

    // Removes the folder and what is in it when the fixture is destroyed.
    QTemporaryDir dir;
    QStringList questions;
};

TEST_F(DrawsDataSave, FirstSaveOffersZellupoTxtAndAsksBeforeCreating) {
    makeTwoDraws();
    refresh();
    QString offered;
    QString title;
    QStringList filters;
    save({[&](QWidget* modal) {
              auto* dialog = qobject_cast<QFileDialog*>(modal);
              ASSERT_NE(dialog, nullptr);
              title = dialog->windowTitle();
              filters = dialog->nameFilters();
              // Runs the ordinary typing step within this one, once the title and filters have
              // been read.
              typeAndSave(path("draws"), &offered)(modal);
          },
          answer(QMessageBox::Yes)});

    EXPECT_EQ(offered, "Zellupo.txt");
    EXPECT_EQ(title, "Save Zellupo Data File");
    EXPECT_EQ(filters, QStringList{"Zellupo Data Files (*.TXT*)"});
    // The typed name "draws" has no extension; ".TXT" is added before the question is asked, so
    // the user is shown the real file name.
    EXPECT_EQ(questions, QStringList{createText(path("draws.TXT"))});
    EXPECT_EQ(fileContents(path("draws.TXT")),
              "Zellupo  Ver  2.21  By  Orrelby\r\n"
              "=====================================\r\n"
              "Total Draw Results : 2 draws\r\n"
              "Generated On : 12/31/97 At 11:58:07 PM\r\n"
              "=====================================\r\n"
              "6/49 : [05] - [12] - [23] - [31] - [40] - [47]\r\n"
              "6/49 : [02] - [09] - [17] - [26] - [38] - [44]\r\n");
    QString nextOffer;
    save({recordOffer(&nextOffer)});
    // A successful save is remembered, so the next dialog starts in that folder with that name.
    EXPECT_EQ(nextOffer, path("draws.TXT"));
    EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(DrawsDataSave, NoToCreatingKeepsTheDialogOpenAndCreatesNothing) {
    // Three steps, because No leads back to the file dialog, which then has to be cancelled.
    save({typeAndSave(path("draws")), answer(QMessageBox::No), cancel()});
    EXPECT_EQ(questions, QStringList{createText(path("draws.TXT"))});
    EXPECT_FALSE(QFile::exists(path("draws.TXT")));
    QString nextOffer;
    save({recordOffer(&nextOffer)});
    // A save that was turned down is not remembered: the offer is still the initial name and not
    // draws.TXT.
    EXPECT_EQ(QFileInfo(nextOffer).fileName(), "Zellupo.txt");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(DrawsDataSave, LaterSaveOffersTheLastPathAndAsksBeforeReplacing) {
    makeTwoDraws();
    save({typeAndSave(path("draws.txt")), answer(QMessageBox::Yes)});
    // Kept before refresh() changes the header, so the later checks can tell the old contents from
    // the new.
    const QByteArray firstSave = logBytes();
    ASSERT_EQ(fileContents(path("draws.txt")), firstSave);
    // save() adds to this list, so the create question from the first save is dropped before the
    // replace question is checked.
    questions.clear();

    refresh();
    QString offered;
    QString offeredFolder;
    save({[&](QWidget* modal) {
              offeredFolder = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
              // An empty name leaves the field as offered, so this presses Save on the remembered
              // file.
              typeAndSave(QString(), &offered)(modal);
          },
          answer(QMessageBox::No), cancel()});
    EXPECT_EQ(offered, "draws.txt");
    EXPECT_EQ(offeredFolder, dir.path());
    EXPECT_EQ(questions, QStringList{replaceText(path("draws.txt"))});
    EXPECT_EQ(fileContents(path("draws.txt")), firstSave) << "replaced after No";

    save({typeAndSave(QString()), answer(QMessageBox::Yes)});
    EXPECT_EQ(fileContents(path("draws.txt")), logBytes());
    // Shows that the log did change between the saves; otherwise the check after No would pass
    // even if the file had been rewritten.
    EXPECT_NE(logBytes(), firstSave);
    EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(DrawsDataSave, NameWithoutExtensionGetsTxt) {
    // Only a name without an extension gets ".TXT". An extension already there is kept in its own
    // letter case, and "two.dots.v2" counts as having one.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain.TXT"},
        {"lower.txt", "lower.txt"},
        {"other.log", "other.log"},
        {"two.dots.v2", "two.dots.v2"},
    };
    for (const auto& [typed, saved] : cases) {
        save({typeAndSave(path(typed)), answer(QMessageBox::Yes)});
        QString nextOffer;
        save({recordOffer(&nextOffer)});
        EXPECT_EQ(nextOffer, path(saved)) << typed;
        EXPECT_EQ(fileContents(path(saved)), logBytes()) << typed;
    }
    // One file for each case, so no stray or doubly extended file was left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(DrawsDataSave, WriteErrorShowsStreamWriteErrorAndChangesNothing) {
    makeTwoDraws();
    // /dev/full opens normally but refuses every write as if the disk were full. The link makes
    // the target exist already, so the question is about replacing and not creating.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("full.TXT")));
    save({typeAndSave(path("full.TXT")), answer(QMessageBox::Yes)});
    EXPECT_EQ(questions, QStringList{replaceText(path("full.TXT"))});
    EXPECT_EQ(errors.texts(), std::vector<std::string>{"Stream write error."});
    // Five header lines and two draws: the failed save left the log as it was.
    EXPECT_EQ(form.log().count(), 7);
    EXPECT_EQ(session.drawNumber, 2);
    EXPECT_EQ(buttonStates(), (std::vector<bool>{true, true, true, true, true}));
}

// Runs only as an unprivileged user (root writes anywhere); the draws_data_window_unprivileged
// test runs it as nobody.
TEST_F(DrawsDataSave, UnwritableFolderShowsCannotCreateFileAndChangesNothing) {
    if (geteuid() == 0) {
        // When the variable is set the test was meant to run without root, so still being root is
        // a failure. A skip would let that run pass with nothing checked.
        ASSERT_EQ(std::getenv("ZELLUPO_UNPRIVILEGED_RUN"), nullptr) << "still root";
        GTEST_SKIP()
            << "root can write anywhere; draws_data_window_unprivileged runs this as nobody";
    }
    makeTwoDraws();
    // Read and search permission let the dialog list and enter the folder, but no file can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    save({typeAndSave(path("draws")), answer(QMessageBox::Yes)});
    // Write permission is given back so that QTemporaryDir can remove the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(errors.texts(), std::vector<std::string>{"Cannot create file " +
                                                       path("draws.TXT").toStdString() + "."});
    EXPECT_FALSE(QFile::exists(path("draws.TXT")));
    EXPECT_EQ(form.log().count(), 7);
    EXPECT_EQ(session.drawNumber, 2);
    EXPECT_EQ(buttonStates(), (std::vector<bool>{true, true, true, true, true}));
}

// Print against a stand-in scheduler that takes the connection and never answers, so that the
// print waits out its whole bound.
class DrawsDataPrint : public DrawsDataWindowTest {
protected:
    void SetUp() override {
        const QByteArray socketPath = QFile::encodeName(dir.filePath(QStringLiteral("cups.sock")));
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(m_listener, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The length must be strictly less than the field, which leaves room for the ending zero;
        // the address was zeroed above, so the copy needs none of its own.
        ASSERT_LT(static_cast<std::size_t>(socketPath.size()), sizeof address.sun_path);
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        ASSERT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The kernel completes connections into the backlog without accept() being called, so a
        // client connects at once and then waits for a reply that does not come.
        ASSERT_EQ(::listen(m_listener, 8), 0);
        // Read afresh by each thread that talks to the printing system.
        m_savedServer = qgetenv("CUPS_SERVER");
        // An unset variable and an empty one read the same through qgetenv, so whether it was set
        // is kept apart for TearDown.
        m_serverWasSet = qEnvironmentVariableIsSet("CUPS_SERVER");
        // CUPS takes a server name that begins with a slash as the path of a local socket.
        qputenv("CUPS_SERVER", socketPath);
    }
    void TearDown() override {
        if (m_serverWasSet) {
            qputenv("CUPS_SERVER", m_savedServer);
        } else {
            qunsetenv("CUPS_SERVER");
        }
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the socket may never
        // have been opened; -1 marks that case.
        if (m_listener >= 0) ::close(m_listener);
    }

    QTemporaryDir dir;
    int m_listener = -1;
    QByteArray m_savedServer;
    bool m_serverWasSet = false;
};

// Counts the paint events of the objects it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false lets the event go on to its object, so counting does not disturb the
    // painting.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(DrawsDataPrint, WhileItWaitsTheWindowsRepaintUnderABusyCursorAndTakeNoInput) {
    makeTwoDraws();
    refresh();
    // A copy, since the log itself may be changed by the Clear clicks this test tries.
    const std::vector<std::string> logBefore = form.log().lines();
    const QSignalSpy printClicks(printButton, &QPushButton::clicked);
    PaintCounter painted;
    form.installEventFilter(&painted);

    // Each tick that comes while the busy cursor shows repaints the window, and the user
    // clicks Print and Clear, presses Space on Print, and closes the window.
    int busyTicks = 0;
    int paintsWhileBusy = 0;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // overrideCursor() gives null when none is set. Ticks outside the wait return here, so the
        // clicks below fall only while the print is waiting.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor == nullptr || cursor->shape() != Qt::BusyCursor) return;
        ++busyTicks;
        // Taken before this tick asks for a repaint. update() only schedules one, so a count above
        // zero shows that paint events were really handled during the wait.
        paintsWhileBusy = painted.paints;
        form.update();
        // Input is tried on the first five busy ticks; later ones only ask for repaints.
        if (busyTicks > 5) return;
        click(printButton);
        click(clearButton);
        QTest::keyClick(printButton, Qt::Key_Space);
        QCloseEvent closeBox;
        // Marks the event as coming from outside the program, as a real click on the close box
        // would be. A plain close() call would not test that path.
        QSpontaneKeyEvent::setSpontaneous(&closeBox);
        qApp->notify(form.windowHandle(), &closeBox);  // as the window system sends it
    });
    // Reset here so that paints from the setup do not count.
    painted.paints = 0;
    ticker.start();
    // Returns only when the print has given up. The ticker fires in between because events are
    // still handled during the wait.
    click(printButton);
    ticker.stop();

    EXPECT_GT(busyTicks, 1);
    EXPECT_GT(paintsWhileBusy, 0);
    // The busy cursor must be taken off again even though the print failed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Only the click that started the print counts. The clicks and Space presses made meanwhile
    // must be dropped, not kept back and delivered afterwards.
    EXPECT_EQ(printClicks.count(), 1);
    EXPECT_EQ(form.log().lines(), logBefore);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(errors.texts(),
              std::vector<std::string>{"The printing system did not answer within 5 seconds."});
}

}  // namespace
}  // namespace zellupo
