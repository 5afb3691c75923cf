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
#include "about/readme.h"

namespace zellupo {
namespace {

using testing::kCurrentVersionKey;

// Runs `check` on the modal window once it is up; the check closes it.
void whenModal(std::function<void(QWidget*)> check) {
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
        queries.systemVersion = {1, 4, 0, 0x0400'03B6};
        queries.memory = 16'257'024;
        queries.drive = 1'086'324'735;
        box = std::make_unique<TAboutBox>(registry, queries);
        box->setReadMeWindow(&readMe);
    }

    [[nodiscard]] QStringList facts() const {
        QStringList texts;
        for (const QLabel* label : {box->Label14, box->Label15, box->Label16, box->Label17,
                                    box->Label18, box->Label19, box->Label20}) {
            texts << label->text();
        }
        return texts;
    }

    testing::FakeRegistry registry;
    testing::FakeSystemQueries queries;
    TForm2 readMe;
    std::unique_ptr<TAboutBox> box;
};

const QStringList kShownFacts = {"Windows 95",   "4.0",           "950",     "Ann Example",
                                 "Example Club", "Intel Pentium", "15876 KB"};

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
        box->Label17->setText(QStringLiteral("stale"));  // activation writes it again
        whenModal([&](QWidget* inner) {
            readMeModal = inner;
            boxOpenDuringReadMe = box->isVisible();
            QTest::mouseClick(readMe.Button1, Qt::LeftButton);
        });
        QTest::mouseClick(box->Button1, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(readMe.isVisible());
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), box.get());
        afterReadMe = facts();
        QTest::mouseClick(box->OKButton, Qt::LeftButton);
    });
    EXPECT_EQ(box->ShowModal(), 1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(shown, kShownFacts);
    EXPECT_EQ(afterReadMe, kShownFacts);
    EXPECT_EQ(readMeModal, &readMe);
    EXPECT_TRUE(boxOpenDuringReadMe);
    EXPECT_TRUE(labelTexts.filter(QStringLiteral("1035")).isEmpty()) << "the drive size is shown";
}

TEST_F(AboutBoxTest, OkAndEnterCloseWithModalResult1TheCloseBoxWith0) {
    const std::pair<std::function<void()>, int> closers[] = {
        {[&] { QTest::mouseClick(box->OKButton, Qt::LeftButton); }, 1},
        {[&] { QTest::keyClick(box.get(), Qt::Key_Return); }, 1},
        {[&] { box->close(); }, 0},
    };
    for (const auto& [close, result] : closers) {
        whenModal([&](QWidget*) {
            close();
            if (box->isVisible()) box->done(-1);  // a failure, not a hang
        });
        EXPECT_EQ(box->ShowModal(), result);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(AboutBoxTest, TheLinkOpensTheWebSitesIndexPage) {
    testing::OpenedTargets opened;
    box->show();
    QTest::mouseClick(box->UrlLabel1, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(opened.targets(), QStringList{about::kWebSiteUrl});
    EXPECT_EQ(box->UrlLabel1->text(), about::kWebSiteCaption);
    EXPECT_EQ(box->UrlLabel1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    box->close();
}

// Every label shows its whole text inside its panel, with this machine's facts too.
TEST_F(AboutBoxTest, NoLabelIsClipped) {
    TAboutBox real;
    for (TAboutBox* shown : {box.get(), &real}) {
        shown->show();
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            const QString name = label->text();
            const QRect area = label->parentWidget()->contentsRect();
            EXPECT_TRUE(area.contains(label->geometry())) << name.toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(name))
                << name.toStdString();
            EXPECT_GE(label->height(), label->fontMetrics().height()) << name.toStdString();
            EXPECT_EQ(label->font().pointSize(), 8);
        }
        for (const QLabel* caption : {shown->Label12, shown->Label8, shown->Label7, shown->Label9,
                                      shown->Label11, shown->Label10, shown->Label13}) {
            EXPECT_LE(caption->geometry().right(), 95) << caption->text().toStdString();
        }
        for (const QLabel* caption :
             {shown->ProductName, shown->Version, shown->Author, shown->Label4}) {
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

    TForm2 readMe;
    readMe.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(readMe.Memo1->toPlainText(), note.join('\n'));
    EXPECT_EQ(readMe.Memo1->verticalScrollBar()->maximum(), 0) << "part of the note is hidden";
    EXPECT_EQ(readMe.Memo1->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(readMe.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(readMe.Memo1->geometry(), QRect(0, 0, 304, 331));

    readMe.Memo1->setFocus();
    QTest::keyClicks(readMe.Memo1, QStringLiteral("typed"));
    QTest::keyClick(readMe.Memo1, Qt::Key_Delete);
    EXPECT_EQ(readMe.Memo1->toPlainText(), note.join('\n'));
    readMe.close();
}

TEST(ReadMe, ReturnClosesItWithModalResult1) {
    TForm2 readMe;
    whenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &readMe);
        QTest::mouseClick(readMe.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(readMe.ShowModal(), 1);
    EXPECT_FALSE(readMe.isVisible());
}

}  // namespace
}  // namespace zellupo
