/*
 * Tests the About box and the read-me window by driving the real widgets with simulated clicks and
 * keys. The fixture feeds the box a fake registry and fake system queries, so the facts it shows
 * are known in advance. A modal call blocks its caller, so each check is queued with whenModal()
 * first and then runs inside the event loop of the showModal() that follows.
 */
#include "about/about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "about/about_settings.h"
#include "about/fake_system.h"
#include "about/opened_targets.h"
#include "about/read_me_window.h"

namespace zellupo {
namespace {

using testing::kCurrentVersionKey;

// Runs `check` on the modal window once it is up; the check closes it.
void whenModal(std::function<void(QWidget*)> check) {
    // A zero timer fires only once an event loop runs, here the one of the modal window. The check
    // may capture locals by reference, as the test is still waiting in showModal() when it runs.
    QTimer::singleShot(0, qApp,
                       [check = std::move(check)] { check(QApplication::activeModalWidget()); });
}

class AboutBoxTest : public ::testing::Test {
protected:
    AboutBoxTest() {
        registry.setText(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOrganization",
                         "Example Club");
        registry.setText(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOwner",
                         "Ann Example");
        queries.processor = 586;
        // The low 16 bits of the last value, 0x03B6, are 950, the build number expected in
        // kShownFacts.
        queries.systemVersion = {1, 4, 0, 0x0400'03B6};
        // 15876 * 1024, so the memory line reads exactly "15876 KB".
        queries.memory = 16'257'024;
        // One byte less than 1036 * 1024 * 1024, which is 1035 in whole megabytes. The first test
        // searches the labels for that number.
        queries.drive = 1'086'324'735;
        box = std::make_unique<AboutBox>(registry, queries);
        box->setReadMeWindow(&readMe);
        box->ensureBuilt();
    }

    [[nodiscard]] QStringList facts() const {
        QStringList texts;
        for (const QLabel* label : box->factValues) {
            texts << label->text();
        }
        return texts;
    }

    // Members are destroyed in reverse order: box comes last here, so it goes first, while the
    // objects it was given still exist.
    testing::FakeRegistry registry;
    testing::FakeSystemQueries queries;
    ReadMeWindow readMe;
    std::unique_ptr<AboutBox> box;
};

// In the order of AboutBox::factValues; index 3, the owner, is the one overwritten in the test
// below.
const QStringList kShownFacts = {"Windows 95",   "4.0",           "950",     "Ann Example",
                                 "Example Club", "Intel Pentium", "15876 KB"};

// The checks nest: the outer one runs while the box is modal and queues the inner one before it
// opens the note. Values are collected in locals and mostly compared after showModal() has
// returned. The facts are blank before that call, although the controls are already built.
TEST_F(AboutBoxTest, ShowsTheSameSevenFactsBeforeAndAfterReadingTheNote) {
    EXPECT_EQ(facts(), QStringList(7, QString()));
    QStringList shown;
    QStringList afterReadMe;
    QStringList labelTexts;
    QWidget* readMeModal = nullptr;
    bool boxOpenDuringReadMe = false;
    whenModal([&](QWidget* modal) {
        ASSERT_EQ(modal, box.get());
        shown = facts();
        for (const QLabel* label : box->findChildren<QLabel*>()) labelTexts << label->text();
        box->factValues[3]->setText(QStringLiteral("stale"));  // activation writes it again
        whenModal([&](QWidget* inner) {
            readMeModal = inner;
            boxOpenDuringReadMe = box->isVisible();
            QTest::mouseClick(readMe.returnButton, Qt::LeftButton);
        });
        // Returns only after the inner check has closed the note, because the click runs the
        // note's own modal loop.
        QTest::mouseClick(box->readMeButton, Qt::LeftButton);
        // Lets the box receive its activation, which has to replace "stale" before the facts are
        // read again.
        QCoreApplication::processEvents();
        EXPECT_FALSE(readMe.isVisible());
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), box.get());
        afterReadMe = facts();
        QTest::mouseClick(box->okButton, Qt::LeftButton);
    });
    EXPECT_EQ(box->showModal(), 1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(shown, kShownFacts);
    EXPECT_EQ(afterReadMe, kShownFacts);
    EXPECT_EQ(readMeModal, &readMe);
    EXPECT_TRUE(boxOpenDuringReadMe);
    EXPECT_TRUE(labelTexts.filter(QStringLiteral("1035")).isEmpty()) << "the drive size is shown";
}

// One box goes through all three ways of closing, so the test also covers showing it again after
// each of them.
TEST_F(AboutBoxTest, OkAndEnterCloseWithModalResult1TheCloseBoxWith0) {
    const std::pair<std::function<void()>, int> closers[] = {
        {[&] { QTest::mouseClick(box->okButton, Qt::LeftButton); }, 1},
        {[&] { QTest::keyClick(box.get(), Qt::Key_Return); }, 1},
        {[&] { box->close(); }, 0},
    };
    for (const auto& [close, result] : closers) {
        whenModal([&](QWidget*) {
            close();
            // -1 equals neither expected result, so the comparison below reports the closer that
            // did not work.
            if (box->isVisible()) box->done(-1);  // a failure, not a hang
        });
        EXPECT_EQ(box->showModal(), result);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(AboutBoxTest, TheLinkOpensTheWebSitesIndexPage) {
    testing::OpenedTargets opened;
    // Shown without a modal loop, so the click and the checks can simply follow one another.
    box->show();
    QTest::mouseClick(box->webSiteLink, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(opened.targets(), QStringList{about::kWebSiteUrl});
    EXPECT_EQ(box->webSiteLink->text(), about::kWebSiteCaption);
    EXPECT_EQ(box->webSiteLink->palette().color(QPalette::WindowText), QColor(Qt::blue));
    box->close();
}

// Every label shows its whole text inside its panel, with this machine's facts too.
TEST_F(AboutBoxTest, NoLabelIsClipped) {
    AboutBox real;
    for (AboutBox* shown : {box.get(), &real}) {
        shown->show();
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            const QString name = label->text();
            // Both rectangles are in the parent's coordinates, so they can be compared directly;
            // contentsRect() leaves out the parent's frame.
            const QRect area = label->parentWidget()->contentsRect();
            EXPECT_TRUE(area.contains(label->geometry())) << name.toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(name))
                << name.toStdString();
            EXPECT_GE(label->height(), label->fontMetrics().height()) << name.toStdString();
            EXPECT_EQ(label->font().pointSize(), 8);
        }
        for (const QLabel* caption : shown->factCaptions) {
            // QRect::right() is the last column inside the rectangle, x + width - 1, so a caption
            // may still cover column 95 itself.
            EXPECT_LE(caption->geometry().right(), 95) << caption->text().toStdString();
        }
        for (const QLabel* caption : {shown->productNameCaption, shown->versionCaption,
                                      shown->authorCaption, shown->releasedCaption}) {
            EXPECT_LT(caption->geometry().right(), 86) << caption->text().toStdString();
        }
        shown->close();
    }
}

TEST(ReadMe, TheNoteHas22LinesTwoBlankAndFitsWithoutScrolling) {
    const QStringList note = readMeNote();
    EXPECT_EQ(note.size(), 22);
    EXPECT_EQ(note.count(QString()), 2);
    EXPECT_TRUE(note.join(' ').contains(about::kEmailAddress));
    EXPECT_TRUE(note.join(' ').contains(about::kWebSiteCaption));

    ReadMeWindow readMe;
    readMe.show();
    // Gives the window its pending layout and paint events before the scroll ranges are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(readMe.note->toPlainText(), note.join('\n'));
    // The range is kept even though the bar is never displayed, so a maximum of 0 shows that every
    // line fits.
    EXPECT_EQ(readMe.note->verticalScrollBar()->maximum(), 0) << "part of the note is hidden";
    EXPECT_EQ(readMe.note->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(readMe.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(readMe.note->geometry(), QRect(0, 0, 304, 331));

    // Typing and Delete must leave the text as it was, which proves the note read-only.
    readMe.note->setFocus();
    QTest::keyClicks(readMe.note, QStringLiteral("typed"));
    QTest::keyClick(readMe.note, Qt::Key_Delete);
    EXPECT_EQ(readMe.note->toPlainText(), note.join('\n'));
    readMe.close();
}

TEST(ReadMe, ReturnClosesItWithModalResult1) {
    ReadMeWindow readMe;
    whenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &readMe);
        QTest::mouseClick(readMe.returnButton, Qt::LeftButton);
    });
    EXPECT_EQ(readMe.showModal(), 1);
    EXPECT_FALSE(readMe.isVisible());
}

TEST(ReadMe, OpensOnReturnAndEnterInTheNoteLeavesItOpen) {
    ReadMeWindow readMe;
    for (int opening = 0; opening < 2; ++opening) {
        whenModal([&](QWidget*) {
            EXPECT_EQ(readMe.focusWidget(), readMe.returnButton);
            readMe.note->setFocus();
            // Return and the keypad's Enter are different keys in Qt, and a dialog takes both for
            // its default button, so each is tried in the note.
            QTest::keyClick(readMe.note, Qt::Key_Return);
            QTest::keyClick(readMe.note, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(readMe.isVisible()) << "Enter in the note closed the window";
            readMe.returnButton->setFocus();
            QTest::keyClick(readMe.returnButton, Qt::Key_Return);
        });
        EXPECT_EQ(readMe.showModal(), 1);
    }
}

}  // namespace
}  // namespace zellupo
