/*
 * Opens the about box and its read-me window and checks their texts, layout, focus and modal
 * results. exec() blocks, so each check of an open modal window is queued with onModal() first and
 * runs inside that window's event loop, where it must also close the window. The box asks for the
 * note through a signal, which the fixture connects to the note window's exec(); the two event
 * loops are then nested.
 */
#include "windows/about_box.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "support/find_control.h"
#include "widgets/link_label.h"
#include "windows/about_settings.h"
#include "windows/opened_targets.h"
#include "windows/read_me_window.h"

namespace zellupo {
namespace {

using test_support::findControl;

// Runs `check` on the modal window at the next turn of the event loop; the check closes it.
void onModal(std::function<void(QWidget*)> check) {
    // The active modal window is looked up when the timer fires, not when it is queued: by then
    // the exec() that follows the call has put its window up.
    QTimer::singleShot(0, qApp,
                       [check = std::move(check)] { check(QApplication::activeModalWidget()); });
}

QPushButton* button(const QWidget& window, const char* name) {
    return findControl<QPushButton>(window, name);
}

// The facts are made up, so the expected texts do not depend on the machine. The drive size is
// filled in only so that a test can prove that it is not shown. The note window is declared first
// and therefore outlives the box whose signal opens it.
class AboutBoxTest : public ::testing::Test {
protected:
    AboutBoxTest() {
        box = std::make_unique<AboutBox>(SystemFacts{.organisation = "Example Club",
                                                     .owner = "Ann Example",
                                                     .cpu = "Intel Pentium",
                                                     .operatingSystem = "Windows 95",
                                                     .version = "4.0",
                                                     .build = "950",
                                                     .totalMemory = "15876 KB",
                                                     .driveSize = "1035 MB"});
        QObject::connect(box.get(), &AboutBox::readMeRequested, &readMe, &QDialog::exec);
        // Builds the labels now, so that tests can find them before the box has been shown.
        box->ensureBuilt();
    }

    [[nodiscard]] QLabel* factValue(int row) const {
        // Rows are numbered from 1 to kFactCount.
        return findControl<QLabel>(*box, QStringLiteral("factValue%1").arg(row));
    }
    [[nodiscard]] QStringList facts() const {
        QStringList texts;
        for (int row = 1; row <= AboutBox::kFactCount; ++row) texts << factValue(row)->text();
        return texts;
    }

    ReadMeWindow readMe;
    std::unique_ptr<AboutBox> box;
};

// In the order of the box's rows, which is not that of the fields in SystemFacts.
const QStringList kShownFacts = {"Windows 95",   "4.0",           "950",     "Ann Example",
                                 "Example Club", "Intel Pentium", "15876 KB"};

TEST_F(AboutBoxTest, ShowsTheSameSevenFactsBeforeAndAfterReadingTheNote) {
    // The labels exist but stay empty until the box is activated.
    EXPECT_EQ(facts(), QStringList(7, QString()));
    QStringList shown;
    QStringList afterReadMe;
    QStringList labelTexts;
    QWidget* readMeModal = nullptr;
    bool boxOpenDuringReadMe = false;
    onModal([&](QWidget* modal) {
        ASSERT_EQ(modal, box.get());
        shown = facts();
        for (const QLabel* label : box->findChildren<QLabel*>()) labelTexts << label->text();
        // Row 4 holds the user's name. Closing the note activates the box again, and "Ann Example"
        // must then have replaced this text.
        factValue(4)->setText(QStringLiteral("stale"));  // activation writes it again
        // Queued before the click, because the click does not return until the note window has
        // been closed.
        onModal([&](QWidget* inner) {
            readMeModal = inner;
            boxOpenDuringReadMe = box->isVisible();
            QTest::mouseClick(button(readMe, "returnButton"), Qt::LeftButton);
        });
        QTest::mouseClick(button(*box, "readMeButton"), Qt::LeftButton);
        // Lets the box's activation arrive after the note has closed, before the facts are read
        // again.
        QCoreApplication::processEvents();
        EXPECT_FALSE(readMe.isVisible());
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), box.get());
        afterReadMe = facts();
        QTest::mouseClick(button(*box, "okButton"), Qt::LeftButton);
    });
    EXPECT_EQ(box->exec(), 1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(shown, kShownFacts);
    EXPECT_EQ(afterReadMe, kShownFacts);
    EXPECT_EQ(readMeModal, &readMe);
    EXPECT_TRUE(boxOpenDuringReadMe);
    // All label texts are searched, not just the numbered rows, so the drive size cannot hide in
    // another label.
    EXPECT_TRUE(labelTexts.filter(QStringLiteral("1035")).isEmpty()) << "the drive size is shown";
}

TEST_F(AboutBoxTest, OkAndEnterCloseWithModalResult1TheCloseBoxWith0) {
    const std::pair<std::function<void()>, int> closers[] = {
        {[&] { QTest::mouseClick(button(*box, "okButton"), Qt::LeftButton); }, 1},
        {[&] { QTest::keyClick(box.get(), Qt::Key_Return); }, 1},
        {[&] { box->close(); }, 0},
    };
    for (const auto& [closer, result] : closers) {
        const auto& close = closer;  // clang 14 lets no lambda capture a structured binding
        onModal([&](QWidget*) {
            close();
            // -1 is neither of the expected results, so the comparison after exec() reports the
            // closer that did not work.
            if (box->isVisible()) box->done(-1);  // a failure, not a hang
        });
        EXPECT_EQ(box->exec(), result);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(AboutBoxTest, TheLinkOpensTheWebSitesIndexPage) {
    // Has to exist before the click, whose target it records.
    test_support::OpenedTargets opened;
    box->show();
    auto* webSiteLink = findControl<LinkLabel>(*box, "webSiteLink");
    QTest::mouseClick(webSiteLink, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(opened.targets(), QStringList{about::kWebSiteUrl});
    EXPECT_EQ(webSiteLink->text(), about::kWebSiteCaption);
    EXPECT_EQ(webSiteLink->palette().color(QPalette::WindowText), QColor(Qt::blue));
    box->close();
}

// The texts of the box's labels in the order a screen reader walks them, and whether any
// labels another control or is labelled by one.
void collectTexts(QAccessibleInterface* node, QStringList& texts, bool& related) {
    if (node->role() == QAccessible::StaticText) {
        // A node's own text is added before those of its children, which gives the reading order.
        // simplified() reduces each run of white space to one space, so the spacing between
        // caption and value does not matter.
        texts << node->text(QAccessible::Name).simplified();
        related = related || !node->relations().isEmpty();
    }
    for (int i = 0; i < node->childCount(); ++i) collectTexts(node->child(i), texts, related);
}

// Each row is one label that labels nothing, caption then value: a reader that speaks a
// dialog's unrelated labels on opening speaks every row, and review reads no caption twice.
TEST_F(AboutBoxTest, AReaderReadsEachRowOnceAsCaptionAndValueInOrder) {
    box->show();
    QStringList texts;
    bool related = false;
    collectTexts(QAccessible::queryAccessibleInterface(box.get()), texts, related);
    // Five rows about the program, then the seven facts. "Version" appears once in each part,
    // which is why the order matters.
    EXPECT_EQ(texts, (QStringList{"Program Name : Zellupo", "Version : 2.21", "Author : Orrelby",
                                  "Released : 14 March 1999", "Email : orrelby@example.org",
                                  "O.S : Windows 95", "Version : 4.0", "Build : 950",
                                  "User : Ann Example", "Organisation : Example Club",
                                  "C.P.U : Intel Pentium", "Total Memory : 15876 KB"}));
    EXPECT_FALSE(related);
    box->hide();
}

// Every label shows its whole text inside its panel, with this machine's facts too.
TEST_F(AboutBoxTest, NoLabelIsClipped) {
    // Real facts can be longer or shorter than the made-up ones, so both boxes go through the same
    // checks.
    AboutBox real(gatherSystemFacts());
    for (AboutBox* shown : {box.get(), &real}) {
        shown->show();
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            const QString name = label->text();
            // A label's geometry is given in its parent's coordinates, so it can be compared with
            // the panel's own rectangle.
            const QRect area = label->parentWidget()->contentsRect();
            EXPECT_TRUE(area.contains(label->geometry())) << name.toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(name))
                << name.toStdString();
            EXPECT_GE(label->height(), label->fontMetrics().height()) << name.toStdString();
            EXPECT_EQ(label->font().pointSize(), 8);
        }
        // Each row's caption ends a gap before its value.
        QStringList values = {"productNameLabel", "versionLabel", "authorLabel",
                              "releaseDateLabel"};
        for (int row = 1; row <= AboutBox::kFactCount; ++row) {
            values << QStringLiteral("factValue%1").arg(row);
        }
        for (const QString& name : values) {
            const QLabel* value = findControl<QLabel>(*shown, name);
            QWidget* panel = value->parentWidget();
            const QImage image = panel->grab().toImage();
            const QColor background = panel->palette().color(QPalette::Window);
            for (int y = value->y(); y < value->y() + value->height(); ++y) {
                // Looks at the two pixel columns just left of the value: for a value at x 80 these
                // are 78 and 79. A caption that ran up to the value would leave its colour there.
                // Widget coordinates serve as image coordinates, which holds while one widget
                // pixel is one image pixel.
                for (int x = value->x() - 2; x < value->x(); ++x) {
                    EXPECT_EQ(image.pixelColor(x, y), background)
                        << name.toStdString() << " at " << x << ", " << y;
                }
            }
        }
        shown->close();
    }
}

TEST(ReadMe, TheNoteHas22LinesTwoBlankAndFitsWithoutScrolling) {
    const QStringList note = readMeNote();
    EXPECT_EQ(note.size(), 22);
    // A null QString equals an empty one, so this counts the blank lines.
    EXPECT_EQ(note.count(QString()), 2);
    EXPECT_TRUE(note.join(' ').contains(about::kEmailAddress));
    EXPECT_TRUE(note.join(' ').contains(about::kWebSiteCaption));

    ReadMeWindow readMe;
    readMe.show();
    QCoreApplication::processEvents();
    auto* shown = findControl<QPlainTextEdit>(readMe, "note");
    EXPECT_EQ(shown->toPlainText(), note.join('\n'));
    // A scroll bar whose maximum is 0 has nowhere to go: the whole note is in view.
    EXPECT_EQ(shown->verticalScrollBar()->maximum(), 0) << "part of the note is hidden";
    EXPECT_EQ(shown->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(readMe.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(shown->geometry(), QRect(0, 0, 304, 331));

    shown->setFocus();
    // Typing and Delete must leave the note as it was, even with the focus in it.
    QTest::keyClicks(shown, QStringLiteral("typed"));
    QTest::keyClick(shown, Qt::Key_Delete);
    EXPECT_EQ(shown->toPlainText(), note.join('\n'));
    readMe.close();
}

TEST(ReadMe, ReturnClosesItWithModalResult1) {
    ReadMeWindow readMe;
    onModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &readMe);
        QTest::mouseClick(button(readMe, "returnButton"), Qt::LeftButton);
    });
    EXPECT_EQ(readMe.exec(), 1);
    EXPECT_FALSE(readMe.isVisible());
}

TEST(ReadMe, OpensOnReturnAndEnterInTheNoteLeavesItOpen) {
    ReadMeWindow readMe;
    // The same window is opened twice, as the program may do, and must behave alike both times.
    for (int opening = 0; opening < 2; ++opening) {
        onModal([&](QWidget*) {
            QPushButton* returnButton = button(readMe, "returnButton");
            auto* note = findControl<QPlainTextEdit>(readMe, "note");
            EXPECT_EQ(readMe.focusWidget(), returnButton);
            note->setFocus();
            // Return and the keypad's Enter are different keys in Qt, so each is tried. In the
            // note neither may reach the button; with the focus back on the button, Return closes
            // the window with 1.
            QTest::keyClick(note, Qt::Key_Return);
            QTest::keyClick(note, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(readMe.isVisible()) << "Enter in the note closed the window";
            returnButton->setFocus();
            QTest::keyClick(returnButton, Qt::Key_Return);
        });
        EXPECT_EQ(readMe.exec(), 1);
    }
}

}  // namespace
}  // namespace zellupo
