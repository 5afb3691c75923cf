/*
 * Drives the controls and dialogs as live widgets and compares what they show and report: grabbed
 * pictures, geometry, clamped values, signals and accessible names. A change that should come is
 * awaited for up to two seconds; one that should not come is given one period of its timer. Modal
 * windows block their caller, so the code that answers one is queued before the call that opens
 * it. Errors thrown in guarded handlers are gathered by a recorder made at the start of the test.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "core/error.h"
#include "platform/window_placement.h"
#include "support/error_recorder.h"
#include "support/find_control.h"
#include "support/modal_driver.h"
#include "support/wait_one_period.h"
#include "widgets/connect_guarded.h"
#include "widgets/digit_display.h"
#include "widgets/fixed_window.h"
#include "widgets/gauge.h"
#include "widgets/images.h"
#include "widgets/label.h"
#include "widgets/outline_style.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"
#include "widgets/timer.h"
#include "windows/save_dialog.h"

namespace zellupo {
namespace {

using test_support::groupItem;
using test_support::spinEditor;
using test_support::waitOnePeriodOf;
using test_support::whenModal;

// The build stores the program's images as raw pixels: each shows exactly what its image
// file decodes to, and a path with no image gives a null pixmap.
TEST(Images, StoredPixelsAreTheDecodedImages) {
    // The last image comes from Qt's own resources and not from the source tree, so a Qt that
    // draws Fusion's group box from a different image fails here.
    const std::pair<const char*, QString> images[] = {
        {":/zellupo/digits.pixels", ZELLUPO_SOURCE_DIR "/resources/digits.png"},
        {":/zellupo/digits@2x.pixels", ZELLUPO_SOURCE_DIR "/resources/digits@2x.png"},
        {":/zellupo/zellupo-48.pixels", ZELLUPO_SOURCE_DIR "/resources/zellupo-48.png"},
        {":/zellupo/fusion_groupbox.pixels",
         ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"},
    };
    for (const auto& [stored, file] : images) {
        // QImage calls two images of different formats unequal whatever they show, so both sides
        // are brought to one format before they are compared.
        const QImage decoded = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // An image that cannot be read is null, and two null images compare equal. Without this
        // stop a wrong path on both sides would pass.
        ASSERT_FALSE(decoded.isNull()) << file.toStdString();
        const QImage shown = resourcePixmap(QLatin1String(stored))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown.size(), decoded.size()) << stored;
        EXPECT_TRUE(shown == decoded) << stored;
    }
    EXPECT_TRUE(resourcePixmap(QStringLiteral(":/zellupo/none.pixels")).isNull());
}

TEST(DigitDisplay, ValueStepAndWrap) {
    DigitDisplay digits(nullptr);
    // A value below the range is raised to 0, not refused.
    digits.setValue(-5);
    EXPECT_EQ(digits.value(), 0);
    digits.setValue(98);
    EXPECT_EQ(digits.accessibleName(), "98");
    digits.stepUp();
    EXPECT_EQ(digits.value(), 99);
    // Two digits end at 99, so the next step goes to 0: 98, 99, 0 over the two steps.
    digits.stepUp();
    EXPECT_EQ(digits.value(), 0);
    // A reader reads the value set, not the numbers counted through.
    EXPECT_EQ(digits.accessibleName(), "98");
    digits.setValue(99);
    // rewind() puts the count at 0 but, like stepUp(), leaves the accessible name at the last
    // value set, here 99.
    digits.rewind();
    EXPECT_EQ(digits.value(), 0);
    EXPECT_EQ(digits.accessibleName(), "99");
    digits.setValue(7);
    // The name keeps the leading zero of the two digits drawn.
    EXPECT_EQ(digits.accessibleName(), "07");
    EXPECT_EQ(digits.size(), QSize(28, 20));
}

// What a display shows now.
QImage picture(DigitDisplay& display) {
    // grab() renders the widget even while it is hidden, so the roll can be watched without
    // showing a window.
    return display.grab().toImage();
}

TEST(DigitDisplay, RollsUpwardsInFiveFramesThenStopsAndAValueSetCutsTheRollShort) {
    DigitDisplay digits(nullptr);
    // A value set is drawn whole at once, without a roll, which makes these pictures fit to
    // compare the frames with.
    const auto still = [&digits](int value) {
        digits.setValue(value);
        return picture(digits);
    };
    const QImage ten = still(10);
    const QImage three = still(3);
    // Nine has to be the last of the three, because stepUp() counts on from the value the display
    // holds: 9 to 10.
    const QImage nine = still(9);
    digits.stepUp();
    // The first frame is drawn at once, the others follow one by one: four with both
    // numbers in part, the last with the new one whole.
    std::vector<QImage> frames{picture(digits)};
    // Right after the step the picture is already on its way: neither the old number nor the new
    // one.
    EXPECT_NE(frames.front(), nine);
    EXPECT_NE(frames.front(), ten);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage now = picture(digits);
            // A picture is kept only when it differs from the one before, so polling several times
            // within one frame does not count it twice. The poll ends at the first picture equal
            // to a still 10.
            if (now != frames.back()) frames.push_back(now);
            return now == ten;
        },
        2000));
    // One frame from the step itself and four from the timer. A frame that was skipped, or drawn
    // the same as its neighbour, would make the count too small.
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(DigitDisplay::kRollFrames));
    waitOnePeriodOf(DigitDisplay::kRollIntervalMs);
    EXPECT_EQ(picture(digits), ten);  // and then it stops

    // The step from 10 to 11 has just begun when 3 is set. The picture must be right at once, and
    // again a period later, when a roll left running would have drawn its next frame over it.
    digits.stepUp();
    digits.setValue(3);
    EXPECT_EQ(picture(digits), three);
    waitOnePeriodOf(DigitDisplay::kRollIntervalMs);
    EXPECT_EQ(picture(digits), three);
}

// However its text is set - QLabel's setText() is all there is - a label takes the place its
// sizing gives the new text: at once when on screen, else when it is shown.
TEST(Label, TakesItsPlaceForEachNewTextHoweverTheTextIsSet) {
    QWidget window;
    window.resize(300, 100);
    // Both labels are held as QLabel pointers. QLabel's setText() is not virtual, so these calls
    // go to the base class and would pass by a function of the same name in Label.
    QLabel* toText =
        new Label(&window, QStringLiteral("short"), {10, 10, 0, 0}, Label::Sizing::ToText);
    QLabel* centred =
        new Label(&window, QStringLiteral("short"), {100, 40, 60, 13}, Label::Sizing::Centred);
    const auto expectFitted = [&](const char* when) {
        EXPECT_EQ(toText->geometry(), QRect(QPoint(10, 10), toText->sizeHint())) << when;
        EXPECT_EQ(centred->width(), std::max(60, centred->sizeHint().width())) << when;
        // The box given is 60 wide from x 100, so its last column is 159 and QRect puts the centre
        // at (100 + 159) / 2 = 129. One pixel either way is allowed, as a wider text may not
        // divide evenly about that point.
        EXPECT_LE(std::abs(centred->geometry().center().x() - 129), 1) << when;
    };
    const QString longer = QStringLiteral("a text much longer than the first");
    window.show();
    toText->setText(longer);
    centred->setText(longer);
    // Runs the events posted by the text change before the geometry is read.
    QCoreApplication::processEvents();
    expectFitted("on screen");
    // Guards the test itself: if the longer text fitted into 60 pixels, the checks of the centred
    // label would not have seen it grow.
    ASSERT_GT(centred->width(), 60);

    // The second half goes the other way: a shorter text set while hidden must bring the labels
    // back from the long text's size by the time they are shown.
    window.hide();
    toText->setText(QStringLiteral("x"));
    centred->setText(QStringLiteral("x"));
    window.show();
    expectFitted("shown again");
    // The label has returned to its given place. Width 60 is a minimum which "x" does not reach;
    // the height is at least 13, more if the font needs it.
    EXPECT_EQ(centred->geometry(), QRect(100, 40, 60, std::max(13, centred->sizeHint().height())));
}

TEST(Gauge, ClampsProgressAndReportsItsPercentage) {
    Gauge gauge(nullptr);
    // Pairs of the value set and the value read. The range is 0 to 100, so the percentage equals
    // the value: 102 reads as 100 and -4 as 0, and the 98 that follows shows that clamping leaves
    // nothing behind.
    const std::pair<int, int> cases[] = {{50, 50}, {102, 100}, {-4, 0}, {98, 98}};
    for (const auto& [set, read] : cases) {
        gauge.setValue(set);
        EXPECT_EQ(gauge.value(), read);
        EXPECT_EQ(gauge.percentDone(), read);
    }
}

// A group of seven items in two columns, with item 5 selected. The listener is connected before
// that selection is made, so a report sent by mistake for an assignment would be found in clicks,
// which should hold the user's choices alone.
class RadioGroupTest : public ::testing::Test {
protected:
    RadioGroupTest() : group(nullptr, "You Pick", {"1", "2", "3", "4", "5", "6", "7"}, 2) {
        group.setGeometry(0, 0, 73, 85);
        QObject::connect(&group, &RadioGroup::itemChosen, &group,
                         [this](int index) { clicks.push_back(index); });
        group.setCurrentIndex(5);
    }
    RadioGroup group;
    // The indexes reported by itemChosen, in the order they came.
    std::vector<int> clicks;
};

// The program's style draws a group's frame from its own copy of Fusion's image: exactly the
// frame that Fusion draws, under the program's outline. Fusion puts the frame below the
// caption: the taller of a radio indicator and a line of text, and 3 pixels.
TEST_F(RadioGroupTest, TheFrameIsFusionsUnderTheOutline) {
    const std::unique_ptr<QStyle> ours(makeOutlineStyle());
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    group.resize(73, 85);
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    // Paints the frame alone onto a transparent image, so the caption and the buttons play no part
    // and pixels left untouched are compared as well.
    const auto frame = [&](const QStyle& style) {
        QImage image(group.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, &group);
        return image;
    };
    QImage expected = frame(*fusion);
    {
        // The top of the frame below the caption. With an indicator 14 high and a text line of 16
        // it is 16 + 3 = 19, which leaves 66 of the group's 85 pixels for the outline.
        const int top =
            std::max(fusion->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, &group),
                     option.fontMetrics.height()) +
            3;
        // This painter lives in a block of its own, so that it has finished with the image before
        // the comparison.
        QPainter painter(&expected);
        drawOutline(&painter, option.rect.adjusted(0, top, 0, 0), option.palette, false);
    }
    EXPECT_EQ(frame(*ours), expected);
}

TEST_F(RadioGroupTest, AnAssignmentSaysWhenTheSelectionMovesToAnItemAndReportsNoChoice) {
    // The rows build on each other, starting from the fixture's item 5. 9 is cut to 6, the last
    // item, and counts as a move; 6 again does not. -3 becomes -1, which clears the selection, yet
    // gives false because no item has been selected. 0 then moves to an item again.
    const struct {
        int assigned, stored;
        bool moved;
    } assignments[] = {{5, 5, false},   {9, 6, true},    {6, 6, false},
                       {-3, -1, false}, {-1, -1, false}, {0, 0, true}};
    for (const auto& a : assignments) {
        EXPECT_EQ(group.setCurrentIndex(a.assigned), a.moved) << a.assigned;
        EXPECT_EQ(group.currentIndex(), a.stored);
    }
    EXPECT_TRUE(clicks.empty());
    // The last row selected item 0, and its button must be the only one checked.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(groupItem(group, i)->isChecked(), i == 0);
}

TEST_F(RadioGroupTest, NoItemSelectedChecksNoButton) {
    // The fixture left item 5 checked, so the loop proves that -1 clears a button that was on.
    group.setCurrentIndex(-1);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(groupItem(group, i)->isChecked());
}

// Seven items in two columns make four rows: 0 to 3 stand in the first column and 4 to 6 in the
// second, so item 4 is level with item 0.
TEST_F(RadioGroupTest, ItemsFillTheColumnsTopToBottom) {
    group.show();
    EXPECT_EQ(groupItem(group, 0)->x(), groupItem(group, 3)->x());
    EXPECT_LT(groupItem(group, 0)->y(), groupItem(group, 3)->y());
    EXPECT_GT(groupItem(group, 4)->x(), groupItem(group, 0)->x());
    EXPECT_EQ(groupItem(group, 4)->y(), groupItem(group, 0)->y());
}

TEST_F(RadioGroupTest, TheUsersChoiceIsReportedAndAnErrorInItsHandlerIsShown) {
    test_support::ErrorRecorder errors;
    QObject window;
    // A second listener beside the fixture's. The guard turns the exception into an error box, so
    // it does not travel on through Qt's signal code, and the choice itself still stands.
    connectGuarded(&group, &RadioGroup::itemChosen, &window,
                   [] { throw Error("Integer overflow"); });
    group.show();
    QTest::mouseClick(groupItem(group, 4), Qt::LeftButton);
    QTest::mouseClick(groupItem(group, 4), Qt::LeftButton);  // already chosen: no report
    EXPECT_EQ(group.currentIndex(), 4);
    EXPECT_EQ(clicks, std::vector<int>{4});
    // A single text shows that the second click did not run the handler. The box adds the full
    // stop that the thrown message lacks.
    EXPECT_EQ(errors.texts(), std::vector<std::string>{"Integer overflow."});
}

TEST(SpinEdit, ClampsAndSaysWhenTheTextChangesWithoutReportingAnEdit) {
    SpinEdit spin(nullptr, 10, 99, 49);
    const QSignalSpy edits(&spin, &SpinEdit::valueEdited);
    int changes = 0;
    // Each row starts from the value the last one left. 49 is no change, 500 gives 99 (first
    // change), 120 is cut to the same 99, 5 gives 10 (second change) and the large negative number
    // stays at 10: two changes in all.
    const std::pair<int, int> cases[] = {
        {49, 49}, {500, 99}, {120, 99}, {5, 10}, {-2147483647, 10}};
    for (const auto& [set, read] : cases) {
        if (spin.setValue(set)) ++changes;
        EXPECT_EQ(spin.value(), read);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(edits.count(), 0);
    // Text that is no number reads as the minimum, 10.
    spinEditor(spin)->setText(QStringLiteral("x"));
    EXPECT_EQ(spin.value(), 10);
}

TEST(SpinEdit, DeleteRemovesDigitsWhereAllowedAndAnEmptyBoxReadsAsMinimum) {
    SpinEdit spin(nullptr, 0, 99, 57, SpinEdit::DeleteKey::RemovesDigits);
    std::vector<int> seen;
    QObject::connect(&spin, &SpinEdit::valueEdited, &spin, [&] { seen.push_back(spin.value()); });
    // With the caret before the 5, Delete takes the digits from the left: 57, then 7, then
    // nothing.
    spinEditor(spin)->setCursorPosition(0);
    QTest::keyClick(spinEditor(spin), Qt::Key_Delete);
    EXPECT_EQ(spinEditor(spin)->text(), "7");
    QTest::keyClick(spinEditor(spin), Qt::Key_Delete);
    EXPECT_EQ(spinEditor(spin)->text(), "");
    // Each deletion is an edit by the user and is reported; the empty box reads as the minimum, 0.
    EXPECT_EQ(seen, (std::vector<int>{7, 0}));
    // Up counts from what the empty box reads as, so 0 + 1 puts "1" in it.
    QTest::keyClick(spinEditor(spin), Qt::Key_Up);
    EXPECT_EQ(spinEditor(spin)->text(), "1");
    EXPECT_EQ(seen, (std::vector<int>{7, 0, 1}));
}

TEST(SpinEdit, ArrowsRepeatAfterFourHundredThenEveryHundredMilliseconds) {
    SpinEdit spin(nullptr, 0, 99, 0);
    EXPECT_TRUE(spin.upButton()->autoRepeat());
    // A held arrow repeats first at 400 ms, then at 500, 600 and so on.
    EXPECT_EQ(spin.upButton()->autoRepeatDelay(), 400);
    EXPECT_EQ(spin.upButton()->autoRepeatInterval(), 100);
    EXPECT_EQ(spin.downButton()->autoRepeatDelay(), 400);
}

TEST(Timer, EnablingStartsItAndTicksComeNoFasterThanTheClockTick) {
    QObject owner;
    Timer timer(&owner, 1);
    int ticks = 0;
    QObject::connect(&timer, &Timer::timeout, &owner, [&] { ++ticks; });
    // A new timer is not running until it is enabled. The wait is one clock tick and not the 1 ms
    // asked for, as ticks come no closer together than that.
    waitOnePeriodOf(kTimerResolutionMs);
    EXPECT_EQ(ticks, 0);
    timer.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
    timer.setEnabled(false);
    // The count is taken after the timer is disabled, with no events run in between, so a tick
    // that comes later shows as a difference.
    const int stopped = ticks;
    waitOnePeriodOf(kTimerResolutionMs);
    EXPECT_EQ(ticks, stopped);
}

TEST(Timer, ErrorsFromAGuardedHandlerReachTheErrorBox) {
    test_support::ErrorRecorder errors;
    QObject owner;
    Timer timer(&owner, 1);
    connectGuarded(&timer, &Timer::timeout, &owner, [&] {
        // The timer is stopped before the throw. Otherwise it could tick again and add a second
        // error to the list, which must hold exactly one.
        timer.setEnabled(false);
        throw Error("Range check error");
    });
    timer.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.boxes().empty(); }, 2000));
    EXPECT_EQ(errors.texts(), std::vector<std::string>{"Range check error."});
}

// A window carries each size it is shown at, drawn and not scaled from another; task bars on
// large screens take the larger ones from the installed icon theme.
TEST(ProgramIcon, TheApplicationsIconComesAtEverySizeFrom16To64) {
    // The icon is read from the binary's one QApplication, so the test depends on main() having
    // set that object up as the program does.
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> expected{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    EXPECT_EQ(icon.availableSizes(), expected);
    for (const QSize& size : expected) {
        // An icon may hand out a smaller pixmap than was asked for. The size is compared in device
        // independent pixels, so the screen's scale does not matter.
        EXPECT_EQ(icon.pixmap(size).deviceIndependentSize().toSize(), size);
    }
}

// The client goes where its frame - a title bar is no frame of equal sides - is centred in
// the screen, on whichever screen of several.
TEST(WindowPlacement, TheClientGoesWhereItsFrameIsCentred) {
    struct Case {
        QRect area;
        QMargins frame;
        QPoint client;
    };
    // The frame's outer size is centred, then its left and top margins are added. Third row: 334 +
    // 4 + 8 = 346 wide and 308 + 30 + 4 = 342 high, so x = (1024 - 346) / 2 + 4 = 343 and y = (768
    // - 342) / 2 + 30 = 243. In the last row the screen's own origin is added: 1920 + 471 + 2 =
    // 2393 and -200 + 345 + 24 = 169.
    const Case cases[] = {
        {{0, 0, 1024, 768}, {}, {345, 230}},
        {{0, 0, 1024, 768}, {1, 21, 1, 1}, {345, 240}},
        {{0, 0, 1024, 768}, {4, 30, 8, 4}, {343, 243}},
        {{1920, -200, 1280, 1024}, {2, 24, 2, 2}, {2393, 169}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centredClientPosition(c.area, QSize(334, 308), c.frame), c.client)
            << c.area.x() << "," << c.frame.top();
    }
}

// The desktop's own file chooser is used where the desktop offers one; without one, as here,
// the toolkit's own dialog comes up, with the program's title.
// A reader names the main window a frame, and a window opened from it a dialog.
TEST(FixedWindow, TheMainWindowIsAFrameTheOthersAreDialogs) {
    FixedWindow main(QStringLiteral("Main"), 100, 80, Border::Single);
    FixedWindow dialog(QStringLiteral("Dialog"), 100, 80, Border::ToolWindow);
    // Qt keeps the interfaces it returns here and frees them itself, so they must not be deleted.
    // The windows need not be shown to have a role.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&main)->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&dialog)->role(), QAccessible::Dialog);
}

TEST(SaveDialog, LeavesTheChoiceOfFileChooserToTheDesktop) {
    SaveDialog save;
    save.title = QStringLiteral("Save Zellupo Data File");
    save.filter = QStringLiteral("Text Files|*.txt");
    save.defaultSuffix = QStringLiteral("TXT");
    // Starts as true, so that the check below fails too if no dialog ever came up.
    bool nativeRefused = true;
    QString title;
    // Set up before exec(), which does not return until the dialog has been closed.
    whenModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr) << "no file dialog";
        nativeRefused = files->testOption(QFileDialog::DontUseNativeDialog);
        title = files->windowTitle();
        files->reject();
    });
    EXPECT_FALSE(save.exec());
    EXPECT_FALSE(nativeRefused);
    EXPECT_EQ(title, save.title);
}

// After a desktop's chooser has closed, the program asks what its own dialog asks: replace an
// existing file (default No), create a missing one (default Yes), each where it is wanted.
TEST(SaveDialog, TheQuestionsAfterADesktopsChooser) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("OLD.TXT"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = dir.filePath(QStringLiteral("NEW.TXT"));
    struct Case {
        bool exists;
        bool confirmOverwrite;
        bool confirmCreate;
        QMessageBox::StandardButton answer;  // NoButton: no question is asked
        bool writes;
    };
    // Existing and missing file are each answered with No and Yes. The last two rows switch off
    // the one question that would apply and leave the other on, so mixing up the two settings
    // would bring up a box. The last row also needs the file to be still missing after the Yes of
    // the fourth: the function asks, it does not create.
    const Case cases[] = {
        {true, true, true, QMessageBox::No, false},
        {true, true, true, QMessageBox::Yes, true},
        {false, true, true, QMessageBox::No, false},
        {false, true, true, QMessageBox::Yes, true},
        {true, false, true, QMessageBox::NoButton, true},
        {false, true, false, QMessageBox::NoButton, true},
    };
    for (const Case& c : cases) {
        const QString chosen = c.exists ? existing : missing;
        const std::string what = chosen.toStdString() + " " + std::to_string(c.answer);
        SaveDialog save;
        save.title = QStringLiteral("Save Zellupo Data File");
        save.confirmOverwrite = c.confirmOverwrite;
        save.confirmCreate = c.confirmCreate;
        QString text;
        QString boxTitle;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        bool asked = false;
        if (c.answer != QMessageBox::NoButton) {
            whenModal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr) << "no question";
                asked = true;
                text = box->text();
                boxTitle = box->windowTitle();
                // The box gives its default as a button object; this turns it into the standard
                // button that it stands for.
                defaultButton = box->standardButton(box->defaultButton());
                box->button(c.answer)->click();
            });
        } else {
            // A question that should not come is closed as soon as it is up.
            QTimer::singleShot(0, qApp, [&] {
                // If a question does come up, its own event loop runs this and closes it, so the
                // test fails instead of waiting for an answer.
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    asked = true;
                    modal->close();
                }
            });
        }
        EXPECT_EQ(confirmSaveTarget(nullptr, save, chosen), c.writes) << what;
        // When no question came, the single shot is still pending. It holds references to
        // variables of this pass of the loop, so it has to run before they go out of scope.
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, c.answer != QMessageBox::NoButton) << what;
        if (!asked) continue;
        const QString name = QDir::toNativeSeparators(chosen);
        EXPECT_EQ(text, c.exists ? replaceQuestion(name) : createQuestion(name)) << what;
        EXPECT_EQ(boxTitle, save.title) << what;
        // Enter pressed without thought must not lose data: the default is No for replacing a file
        // and Yes for creating one.
        EXPECT_EQ(defaultButton, c.exists ? QMessageBox::No : QMessageBox::Yes) << what;
    }
}

}  // namespace
}  // namespace zellupo
