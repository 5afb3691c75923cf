// The windows look as they are designed whatever the desktop sets for the whole
// application: a larger font, a dark palette.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "about/about_box.h"
#include "about/read_me_window.h"
#include "app/window_set.h"
#include "controls/gauge.h"
#include "draws/draws_data_window.h"
#include "favourites/favourites_window.h"
#include "mainwindow/main_window.h"

namespace zellupo {
namespace {

std::vector<FixedWindow*> builtWindows(const WindowSet& set) {
    std::vector<FixedWindow*> all = {&set.mainWindow(), &set.aboutBox(), &set.readMeWindow(),
                                     &set.drawsDataWindow(), &set.favouritesWindow()};
    for (FixedWindow* window : all) window->ensureBuilt();
    return all;
}

// Sets the whole application's font or palette, as a desktop theme does, and puts back the
// old ones when it goes.
class DesktopTheme {
public:
    DesktopTheme() : m_font(QApplication::font()), m_palette(QApplication::palette()) {}
    ~DesktopTheme() {
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }
    DesktopTheme(const DesktopTheme&) = delete;
    DesktopTheme& operator=(const DesktopTheme&) = delete;

    void setFont(const QFont& font) { QApplication::setFont(font); }
    void setPalette(const QPalette& palette) { QApplication::setPalette(palette); }

private:
    QFont m_font;
    QPalette m_palette;
};

TEST(Appearance, TheWindowsKeepTheirDesignFontWhateverFontTheDesktopSets) {
    DesktopTheme theme;
    theme.setFont(QFont(QStringLiteral("DejaVu Serif"), 13));
    QTemporaryDir dir;
    DrawSession session;
    WindowSet set{session, {dir.filePath("Zellupo.ini"), LocaleSettings{}}};
    const std::vector<FixedWindow*> windows = builtWindows(set);
    theme.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));

    for (FixedWindow* window : windows) {
        EXPECT_EQ(window->font(), designFont()) << window->windowTitle().toStdString();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Some texts take a smaller size of the design font to fit; none a larger one
            // or another face.
            EXPECT_LE(widget->font().pointSizeF(), designFont().pointSizeF())
                << window->windowTitle().toStdString() << ": a "
                << widget->metaObject()->className();
            EXPECT_EQ(widget->font().family(), designFont().family());
        }
    }
}

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isTextView(const QWidget* widget) {
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const Gauge*>(widget);
}

// The colour a widget's text is drawn in, and the colour under it: a button's own face, a
// text view's base, else the background of the nearest widget that fills its own.
QColor textColour(const QWidget* widget) {
    const QPalette::ColorRole role = isTextView(widget) ? QPalette::Text : widget->foregroundRole();
    return widget->palette().color(QPalette::Active, role);
}
QColor backgroundColour(const QWidget* widget) {
    if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget)) {
        return widget->palette().color(QPalette::Active, QPalette::Button);
    }
    if (isTextView(widget)) return widget->palette().color(QPalette::Active, QPalette::Base);
    const QWidget* filler = widget;
    while (!filler->autoFillBackground() && !filler->isWindow()) filler = filler->parentWidget();
    return filler->palette().color(QPalette::Active, filler->backgroundRole());
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

TEST(Appearance, EveryTextKeepsItsContrastUnderALightAndADarkPalette) {
    const std::pair<const char*, QPalette> palettes[] = {
        {"light", QApplication::style()->standardPalette()},
        {"dark", darkPalette()},
    };
    for (const auto& [name, palette] : palettes) {
        DesktopTheme theme;
        theme.setPalette(palette);
        QTemporaryDir dir;
        DrawSession session;
        WindowSet set{session, {dir.filePath("Zellupo.ini"), LocaleSettings{}}};
        for (FixedWindow* window : builtWindows(set)) {
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                const bool text = qobject_cast<QLabel*>(widget) ||
                                  qobject_cast<QAbstractButton*>(widget) ||
                                  qobject_cast<QGroupBox*>(widget) || isTextView(widget);
                if (!text) continue;
                EXPECT_GE(contrast(textColour(widget), backgroundColour(widget)), 4.5)
                    << name << " palette, " << window->windowTitle().toStdString() << ": "
                    << widget->metaObject()->className() << " '"
                    << widget->accessibleName().toStdString() << "' "
                    << textColour(widget).name().toStdString() << " on "
                    << backgroundColour(widget).name().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace zellupo
