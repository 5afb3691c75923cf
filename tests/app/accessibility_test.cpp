// Every window can be used without a mouse and read by a screen reader.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>

#include "app/window_set.h"
#include "support/find_control.h"
#include "support/test_window_set.h"
#include "widgets/digit_display.h"
#include "widgets/gauge.h"
#include "widgets/label.h"
#include "widgets/link_label.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"
#include "widgets/timer.h"
#include "windows/about_box.h"
#include "windows/draws_data_window.h"
#include "windows/favourites_window.h"
#include "windows/main_window.h"
#include "windows/opened_targets.h"
#include "windows/read_me_window.h"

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
    test_support::TestWindowSet program;
    DrawSession& session = program.session;
    WindowSet& set = program.windows();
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
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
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

    // The gauge is a progress bar with its percentage, which a reader only reads: it offers
    // no value to set, which would bring Increase and Decrease actions that do nothing.
    auto* progressGauge = findControl<Gauge>(main, "progressGauge");
    QAccessibleInterface* gauge = accessible(progressGauge);
    EXPECT_EQ(gauge->role(), QAccessible::ProgressBar);
    EXPECT_EQ(gauge->valueInterface(), nullptr);
    if (QAccessibleActionInterface* actions = gauge->actionInterface()) {
        EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
    }
    progressGauge->setValue(30);
    EXPECT_EQ(gauge->text(QAccessible::Value), "30%");
    EXPECT_EQ(gauge->text(QAccessible::Description), "30%");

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

// Runs a generation cycle to its draw as the timers would, with a spin step before each
// tick; `onSpin` looks at the window after each spin step.
void runCycle(MainWindow& main, const std::function<void()>& onSpin) {
    findControl<QPushButton>(main, "generateButton")->click();
    auto* spin = findControl<Timer>(main, "spinTimer");
    auto* cycle = findControl<Timer>(main, "cycleTimer");
    for (int i = 0; i < 60 && cycle->isEnabled(); ++i) {
        Q_EMIT spin->timeout();
        onSpin();
        Q_EMIT cycle->timeout();
    }
    ASSERT_FALSE(cycle->isEnabled());
}

// When a draw ends, its numbers stand in a notice that a reader is told of and finds again
// later; while the displays spin, nothing a reader reads of them changes.
TEST_F(Accessibility, AReaderHearsTheDrawnNumbersOnceWhenTheDrawEnds) {
    MainWindow& main = set.mainWindow();
    main.show();
    QWidget* notice = findControl<QWidget>(main, "resultNotice");
    std::vector<QWidget*> displays;
    for (int k = 1; k <= 7; ++k) {
        displays.push_back(findControl<DigitDisplay>(main, QStringLiteral("display%1").arg(k)));
    }
    for (int draw = 1; draw <= 2; ++draw) {
        // While the displays spin, what a reader reads of them stays as it was.
        std::vector<QString> before;
        before.reserve(displays.size());
        for (QWidget* display : displays) before.push_back(accessibleName(display));
        int renamed = 0;
        runCycle(main, [&] {
            for (int k = 0; k < 7; ++k) renamed += accessibleName(displays[k]) != before[k];
        });
        EXPECT_EQ(renamed, 0) << "draw " << draw;
        QAccessibleInterface* result = accessible(notice);
        EXPECT_EQ(result->role(), QAccessible::Notification);
        EXPECT_FALSE(result->state().invisible);
        QString expected = QStringLiteral("Draw Number %1 :").arg(draw);
        for (int k = 1; k <= session.pickCount; ++k) {
            expected += (k == 1 ? " " : ", ") + QString::fromStdString(session.pickTexts[k]);
        }
        EXPECT_EQ(result->text(QAccessible::Name), expected);
        // At the end each display reads the number it shows.
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(accessibleName(displays[k - 1]).toInt(), session.picks[k]);
        }
    }
}

// The number box's editor, which holds the focus, is the spin box a reader meets: it
// offers no text to write, so the box keeps one value, set by the box's own rules.
TEST_F(Accessibility, TheNumberBoxIsOneSpinBoxWhoseValueAReaderHears) {
    MainWindow& main = set.mainWindow();
    main.show();
    auto* box = findControl<SpinEdit>(main, "highestNumberBox");
    auto* editor = findControl<QLineEdit>(*box, "editor");
    QAccessibleInterface* focused = accessible(editor);
    EXPECT_EQ(focused->role(), QAccessible::SpinBox);
    EXPECT_EQ(focused->text(QAccessible::Name), "Highest number");
    EXPECT_EQ(focused->textInterface(), nullptr);
    EXPECT_EQ(focused->editableTextInterface(), nullptr);
    EXPECT_FALSE(focused->state().editable);
    for (QWidget* widget : {static_cast<QWidget*>(box), static_cast<QWidget*>(editor)}) {
        EXPECT_EQ(accessible(widget)->editableTextInterface(), nullptr);
    }
    ASSERT_NE(focused->valueInterface(), nullptr);
    focused->valueInterface()->setCurrentValue(17);
    EXPECT_EQ(box->value(), 17);
    EXPECT_EQ(session.randomBound, 18);
    EXPECT_EQ(findControl<Label>(main, "selectionLabel")->text(),
              "6 Numbers Drawn From 1 - 17 inclusive");
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(focused->valueInterface()->currentValue().toInt(), 18);
    EXPECT_EQ(focused->text(QAccessible::Value), "18");
}

TEST(AccessibleSelection, AToggledItemIsTheSelectionSavedAtExit) {
    test_support::TestWindowSet program;
    QAccessible::queryAccessibleInterface(
        groupItem(*findControl<RadioGroup>(program.windows().mainWindow(), "pickCountGroup"), 2))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    program.endRun();
    QFile file(program.settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("Pick=3\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Selection=2\r\n")) << saved.toStdString();
}

}  // namespace
}  // namespace zellupo
