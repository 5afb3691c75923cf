// Every window can be used without a mouse and read by a screen reader.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <map>

#include "about/about_box.h"
#include "about/link_label.h"
#include "about/opened_targets.h"
#include "about/read_me_window.h"
#include "app/window_set.h"
#include "controls/digit_display.h"
#include "controls/gauge.h"
#include "controls/label.h"
#include "controls/radio_group.h"
#include "controls/spin_edit.h"
#include "draws/draws_data_window.h"
#include "favourites/favourites_window.h"
#include "mainwindow/main_window.h"
#include "support/find_control.h"

namespace zellupo {
namespace {

using test_support::groupItem;

using test_support::findControl;

QAccessibleInterface* accessible(QWidget* widget) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(interface, nullptr) << widget->metaObject()->className();
    return interface;
}

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

class Accessibility : public ::testing::Test {
protected:
    // Every window, with its controls made (most windows make them when first shown).
    std::vector<FixedWindow*> windows() {
        std::vector<FixedWindow*> all = {&set.mainWindow(), &set.aboutBox(), &set.readMeWindow(),
                                         &set.drawsDataWindow(), &set.favouritesWindow()};
        for (FixedWindow* window : all) window->ensureBuilt();
        return all;
    }
    QTemporaryDir dir;
    DrawSession session;
    WindowSet set{session, {dir.filePath("Zellupo.ini"), LocaleSettings{}}};
};

TEST_F(Accessibility, EveryControlHasAName) {
    for (FixedWindow* window : windows()) {
        const auto widgets = window->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            const bool control =
                qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QGroupBox*>(widget) ||
                qobject_cast<DigitDisplay*>(widget) || qobject_cast<Gauge*>(widget);
            if (!control) continue;
            EXPECT_FALSE(accessibleName(widget).isEmpty())
                << window->windowTitle().toStdString() << ": a "
                << widget->metaObject()->className() << " without a name";
        }
    }
    auto* display = findControl<DigitDisplay>(set.mainWindow(), "display3");
    display->setValue(7);
    EXPECT_EQ(accessibleName(display), "07");
}

TEST_F(Accessibility, EachWindowsMnemonicsAreDistinct) {
    for (FixedWindow* window : windows()) {
        std::map<QChar, QString> seen;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const QString text = button->text();
            const int amp = text.indexOf(QLatin1Char('&'));
            if (amp < 0 || amp + 1 >= text.size()) continue;
            const QChar key = text.at(amp + 1).toLower();
            EXPECT_FALSE(seen.contains(key))
                << window->windowTitle().toStdString() << ": Alt+" << QString(key).toStdString()
                << " for both " << seen[key].toStdString() << " and " << text.toStdString();
            seen[key] = text;
        }
    }
}

// What a screen reader does with a control is what the user's click or key does.
TEST_F(Accessibility, EveryActionAReaderOffersDoesWhatTheUserWould) {
    windows();
    MainWindow& main = set.mainWindow();
    auto* pickCountGroup = findControl<RadioGroup>(main, "pickCountGroup");
    auto* highestNumberBox = findControl<SpinEdit>(main, "highestNumberBox");
    const auto caption = [&main] { return findControl<Label>(main, "selectionLabel")->text(); };

    // A toggled item is a choice: the count, the caption and the displays follow.
    QAccessibleActionInterface* item = accessible(groupItem(*pickCountGroup, 2))->actionInterface();
    ASSERT_TRUE(item->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    item->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(pickCountGroup->currentIndex(), 2);
    EXPECT_EQ(session.pickCount, 3);
    EXPECT_EQ(caption(), "3 Numbers Drawn From 1 - 49 inclusive");
    EXPECT_FALSE(findControl<DigitDisplay>(main, "display3")->isHidden());
    EXPECT_TRUE(findControl<DigitDisplay>(main, "display4")->isHidden());

    // The highest number is a spin box with a value the reader may set or step, within
    // its limits.
    QAccessibleInterface* box = accessible(highestNumberBox);
    EXPECT_EQ(box->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* number = box->valueInterface();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->currentValue().toInt(), 49);
    EXPECT_EQ(number->minimumValue().toInt(), 10);
    EXPECT_EQ(number->maximumValue().toInt(), 99);
    EXPECT_EQ(number->minimumStepSize().toInt(), 1);
    number->setCurrentValue(60);
    EXPECT_EQ(highestNumberBox->value(), 60);
    EXPECT_EQ(caption(), "3 Numbers Drawn From 1 - 60 inclusive");
    box->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(box->text(QAccessible::Value), "61");
    number->setCurrentValue(500);
    EXPECT_EQ(highestNumberBox->value(), 99);

    // The gauge is a progress bar with its value.
    auto* progressGauge = findControl<Gauge>(main, "progressGauge");
    QAccessibleInterface* gauge = accessible(progressGauge);
    EXPECT_EQ(gauge->role(), QAccessible::ProgressBar);
    ASSERT_NE(gauge->valueInterface(), nullptr);
    progressGauge->setValue(30);
    EXPECT_EQ(gauge->valueInterface()->currentValue().toInt(), 30);
    EXPECT_EQ(gauge->valueInterface()->maximumValue().toInt(), 100);

    // The web-site link is a link that Press opens.
    test_support::OpenedTargets opened;
    auto* webSiteLink = findControl<LinkLabel>(set.aboutBox(), "webSiteLink");
    QAccessibleInterface* link = accessible(webSiteLink);
    EXPECT_EQ(link->role(), QAccessible::Link);
    ASSERT_TRUE(
        link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened.targets(), QStringList{webSiteLink->url()});
}

TEST(AccessibleSelection, AToggledItemIsTheSelectionSavedAtExit) {
    QTemporaryDir dir;
    const QString settings = dir.filePath("Zellupo.ini");
    {
        DrawSession session;
        WindowSet set{session, {settings, LocaleSettings{}}};
        QAccessible::queryAccessibleInterface(
            groupItem(*findControl<RadioGroup>(set.mainWindow(), "pickCountGroup"), 2))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
    }
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("Pick=3\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Selection=2\r\n")) << saved.toStdString();
}

}  // namespace
}  // namespace zellupo
