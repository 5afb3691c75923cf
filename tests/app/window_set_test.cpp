#include "app/window_set.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "about/about_box.h"
#include "about/readme.h"
#include "draws/draws_form.h"
#include "favour/favour_form.h"
#include "mainwindow/main_form.h"
#include "platform/guard.h"
#include "support/error_recorder.h"
#include "support/modal_driver.h"

namespace zellupo {
namespace {

using testing::whenModal;

class WindowSetTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DrawSession session;
    StartupOptions options{dir.filePath("Zellupo.ini"), LocaleSettings{}};
};

TEST_F(WindowSetTest, StartsWithOnlyTheMainWindowVisibleAndCentred) {
    session.UseFavourites = true;
    session.DrawNumber = 4;
    session.Favourites[2] = 9;
    WindowSet windows(session, options);
    EXPECT_FALSE(session.UseFavourites);
    EXPECT_EQ(session.DrawNumber, 0);
    EXPECT_EQ(session.Favourites[2], 0);

    QTimer::singleShot(0, qApp, [&] {
        EXPECT_TRUE(windows.Form1().isVisible());
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 &windows.AboutBox(), &windows.Form2(), &windows.Form3(), &windows.form4()}) {
            EXPECT_FALSE(hidden->isVisible()) << hidden->windowTitle().toStdString();
        }
        const QRect screen = windows.Form1().screen()->availableGeometry();
        const QPoint offset = windows.Form1().frameGeometry().center() - screen.center();
        EXPECT_LE(offset.manhattanLength(), 2);
        EXPECT_EQ(windows.Form1().size(), QSize(334, 308));
        windows.Form1().Close();
    });
    EXPECT_EQ(windows.run(), 0);
}

TEST_F(WindowSetTest, MakesTheWindowsInTheirOrder) {
    WindowSet windows(session, options);
    const std::vector<int> order{windows.Form1().creationNumber(),
                                 windows.AboutBox().creationNumber(),
                                 windows.Form2().creationNumber(), windows.Form3().creationNumber(),
                                 windows.form4().creationNumber()};
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.back() - order.front(), 4);
}

// The Draws Data window's Clear reaches back to the main window; the counts go on.
TEST_F(WindowSetTest, ViewAndClearWorkAcrossTheWindows) {
    WindowSet windows(session, options);
    TForm1& form = windows.Form1();
    form.show();
    const auto draw = [&] {
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QTest::mouseClick(form.Button6, Qt::LeftButton);
        runGuarded([&] { form.Timer1Timer(); });
    };
    const auto view = [&](const std::function<void(TForm3&)>& inWindow) {
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &windows.Form3());
            inWindow(windows.Form3());
            modal->close();
        });
        QTest::mouseClick(form.Button4, Qt::LeftButton);
    };
    draw();
    view([](TForm3& drawsData) {
        EXPECT_EQ(drawsData.Log().line(2), "Total Draw Results : 1 draw");
    });
    draw();
    view([](TForm3& drawsData) {
        EXPECT_EQ(drawsData.Log().line(2), "Total Draw Results : 2 draws");
        QTest::mouseClick(drawsData.Button4, Qt::LeftButton);  // Clear
        EXPECT_EQ(drawsData.Log().count(), 5);
        EXPECT_FALSE(drawsData.Button1->isEnabled());
    });
    EXPECT_EQ(form.Label6->text(), "Draws Cleared");
    EXPECT_FALSE(form.Button4->isEnabled());
    EXPECT_EQ(session.DrawNumber, 0);
    draw();
    EXPECT_EQ(form.Label6->text(), "Draw Number 1");
    EXPECT_EQ(form.Label7->text(), "Total Draws : 3");
    view([](TForm3& drawsData) {
        EXPECT_EQ(drawsData.Log().line(2), "Total Draw Results : 1 draw");
        EXPECT_EQ(drawsData.Log().count(), 6);
        EXPECT_TRUE(drawsData.Button1->isEnabled());
    });
}

TEST_F(WindowSetTest, WindowsCarryTheirCaptionsAndSizes) {
    WindowSet windows(session, options);
    const std::pair<QWidget*, std::pair<const char*, QSize>> expected[] = {
        {&windows.Form1(), {"Zellupo", {334, 308}}},
        {&windows.AboutBox(), {"About Zellupo", {229, 259}}},
        {&windows.Form2(), {"Additional Stuff I Want You To Read", {304, 364}}},
        {&windows.Form3(), {"Draws Data", {237, 335}}},
        {&windows.form4(), {"Enter Favourite Numbers", {165, 166}}},
    };
    for (const auto& [window, captionAndSize] : expected) {
        EXPECT_EQ(window->windowTitle().toStdString(), captionAndSize.first);
        EXPECT_EQ(window->size(), captionAndSize.second);
    }
    EXPECT_TRUE(windows.AboutBox().windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(windows.Form1().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(windows.Form1().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(WindowSetTest, ExitEndsTheEventLoopWithoutAQuestion) {
    testing::ErrorRecorder errors;
    WindowSet windows(session, options);
    QTimer::singleShot(0, qApp, [&] {
        QTest::mouseClick(windows.Form1().Button2, Qt::LeftButton);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    });
    EXPECT_EQ(windows.run(), 0);
    EXPECT_FALSE(windows.Form1().isVisible());
    EXPECT_TRUE(errors.boxes().empty());
}

TEST_F(WindowSetTest, AboutAndFavouriteShowTheirWindowsModally) {
    WindowSet windows(session, options);
    windows.Form1().show();
    const std::pair<QPushButton*, QWidget*> buttons[] = {
        {windows.Form1().Button1, &windows.AboutBox()},
        {windows.Form1().Button5, &windows.form4()},
    };
    for (const auto& [button, window] : buttons) {
        QWidget* shown = nullptr;
        whenModal([&](QWidget* modal) {
            shown = modal;
            modal->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shown, window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(windows.Form1().isVisible());
    }
}

TEST(ErrorBox, ShowsTheMessageWithAFullStopUnderTheApplicationTitle) {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    bool wentOn = false;
    runGuarded([] { throw Error("Range check error"); });
    wentOn = true;
    EXPECT_EQ(caption, "Zellupo");
    EXPECT_EQ(text, "Range check error.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(wentOn);
}

TEST(ErrorBox, GuardCatchesEveryStandardError) {
    testing::ErrorRecorder errors;
    runGuarded([] { throw Error("Integer overflow"); });
    runGuarded([] { throw std::runtime_error("Stream write error"); });
    runGuarded([] {});
    ASSERT_EQ(errors.boxes().size(), 2u);
    EXPECT_EQ(errors.boxes()[0].caption, "Zellupo");
    EXPECT_EQ(errors.texts(),
              (std::vector<std::string>{"Integer overflow.", "Stream write error."}));
}

}  // namespace
}  // namespace zellupo
