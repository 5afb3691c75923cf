// Every window can be used without a mouse and read by a screen reader.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <map>

#include "about/about_box.h"
#include "about/read_me_window.h"
#include "app/window_set.h"
#include "controls/digit_display.h"
#include "controls/gauge.h"
#include "draws/draws_data_window.h"
#include "favourites/favourites_window.h"
#include "mainwindow/main_window.h"

namespace zellupo {
namespace {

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
    set.mainWindow().display(3)->setValue(7);
    EXPECT_EQ(accessibleName(set.mainWindow().display(3)), "07");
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

}  // namespace
}  // namespace zellupo
