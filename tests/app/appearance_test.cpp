// The windows look as they are designed whatever the desktop sets for the whole
// application: a larger font, a dark palette.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/window_set.h"
#include "support/test_window_set.h"
#include "widgets/gauge.h"
#include "widgets/outline_style.h"
#include "widgets/radio_group.h"
#include "windows/about_box.h"
#include "windows/draws_data_window.h"
#include "windows/favourites_window.h"
#include "windows/main_window.h"
#include "windows/read_me_window.h"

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
    test_support::TestWindowSet program;
    const std::vector<FixedWindow*> windows = builtWindows(program.windows());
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

// A high-contrast scheme: white on black.
QPalette blackPalette() {
    QPalette black(Qt::white, Qt::black, QColor(0x16, 0x16, 0x16), QColor(0x16, 0x16, 0x16),
                   QColor(0x0b, 0x0b, 0x0b), Qt::white, Qt::white, Qt::black, Qt::black);
    black.setColor(QPalette::Highlight, QColor(0x00, 0xff, 0xff));
    black.setColor(QPalette::HighlightedText, Qt::black);
    return black;
}

// A high-contrast scheme: black on white, its shades white too.
QPalette whitePalette() {
    QPalette white(Qt::black, Qt::white, Qt::white, Qt::white, Qt::white, Qt::black, Qt::black,
                   Qt::white, Qt::white);
    white.setColor(QPalette::Highlight, Qt::black);
    white.setColor(QPalette::HighlightedText, Qt::white);
    return white;
}

using NamedPalette = std::pair<const char*, QPalette>;

// The light, dark, white and black palettes the windows are checked under.
std::vector<NamedPalette> checkedPalettes() {
    return {{"light", QApplication::style()->standardPalette()},
            {"dark", darkPalette()},
            {"white", whitePalette()},
            {"black", blackPalette()}};
}

// Runs `check` on a new set of windows under each palette, given as the desktop's.
template <typename Check>
void underEachPalette(const std::vector<NamedPalette>& palettes, const Check& check) {
    for (const auto& [name, palette] : palettes) {
        DesktopTheme theme;
        theme.setPalette(palette);
        test_support::TestWindowSet program;
        check(name, program.windows());
    }
}

TEST(Appearance, EveryTextKeepsItsContrastUnderEveryPalette) {
    std::vector<NamedPalette> palettes = checkedPalettes();
    palettes.emplace_back("dark style",
                          chosenStylePalette(QStringLiteral("Adwaita-Dark"), nullptr).value());
    underEachPalette(palettes, [](const char* name, WindowSet& set) {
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
    });
}

// The strongest contrast against `background` of any pixel of `image` inside `area` but
// outside `inner`: where an outline is drawn.
double outlineContrast(const QImage& image, const QRect& area, const QRect& inner,
                       const QColor& background) {
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (inner.contains(x, y)) continue;
            best = std::max(best, contrast(image.pixelColor(x, y), background));
        }
    }
    return best;
}

// Non-text contrast: the outlines that show where a control is stand out from the window by
// at least 3:1, the light, dark, white and black palettes alike: an unchecked radio item, a button,
// the number box.
TEST(Appearance, ControlOutlinesStandOutThreeToOneUnderEveryPalette) {
    underEachPalette(checkedPalettes(), [](const char* name, WindowSet& set) {
        MainWindow& main = set.mainWindow();
        main.show();
        const QColor window = main.palette().color(QPalette::Window);

        auto* item =
            main.findChild<RadioGroup*>("pickCountGroup")->findChildren<QRadioButton*>()[0];
        ASSERT_FALSE(item->isChecked());
        QStyleOptionButton option;
        option.initFrom(item);
        const QRect indicator =
            item->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, item);
        EXPECT_GE(outlineContrast(item->grab().toImage(), indicator,
                                  indicator.adjusted(3, 3, -3, -3), window),
                  3.0)
            << name << " palette: radio item";

        for (const char* control : {"exitButton", "highestNumberBox"}) {
            QWidget* widget = main.findChild<QWidget*>(control);
            const QRect all = widget->rect();
            EXPECT_GE(
                outlineContrast(widget->grab().toImage(), all, all.adjusted(2, 2, -2, -2), window),
                3.0)
                << name << " palette: " << control;
        }
    });
}

// The strongest contrast against `background` of the pixels `depth` deep along each side of
// `image` (corners left out, where two sides meet): top, left, bottom, right.
std::array<double, 4> sideContrasts(const QImage& image, int depth, const QColor& background) {
    const QRect all = image.rect();
    const QRect sides[] = {
        {depth, 0, all.width() - 2 * depth, depth},
        {0, depth, depth, all.height() - 2 * depth},
        {depth, all.height() - depth, all.width() - 2 * depth, depth},
        {all.width() - depth, depth, depth, all.height() - 2 * depth},
    };
    std::array<double, 4> contrasts{};
    for (int side = 0; side < 4; ++side) {
        contrasts[side] = outlineContrast(image, sides[side], QRect(), background);
    }
    return contrasts;
}

// Every bevel the windows draw stands out from the window by 3:1 or more, the light, dark,
// white and black palettes alike: the Registered and Random boxes and the About box's panels,
// which draw a shadow and a highlight on each side, and the gauge on every side; the panels,
// strips and frames round the draw and its displays, which draw one edge a side, on the two
// sides of the edge on the text's side (the shadow under a light window), their other edge
// kept as the classic bevel has it.
TEST(Appearance, EveryBevelStandsOutThreeToOneUnderEveryPalette) {
    underEachPalette(checkedPalettes(), [](const char* name, WindowSet& set) {
        struct Bevel {
            FixedWindow* window;
            const char* name;
            int sides;  // how many stand out
        };
        const Bevel bevels[] = {
            {&set.mainWindow(), "ownerFrame", 4},    {&set.mainWindow(), "highestNumberFrame", 4},
            {&set.aboutBox(), "identityPanel", 4},   {&set.aboutBox(), "factsPanel", 4},
            {&set.mainWindow(), "progressGauge", 4}, {&set.mainWindow(), "drawPanel", 2},
            {&set.mainWindow(), "buttonStrip", 2},   {&set.mainWindow(), "drawFrame", 2},
            {&set.mainWindow(), "displayFrame1", 2}, {&set.drawsDataWindow(), "buttonPanel", 2},
            {&set.readMeWindow(), "buttonPanel", 2},
        };
        builtWindows(set);
        for (const Bevel& bevel : bevels) {
            QWidget* widget = bevel.window->findChild<QWidget*>(bevel.name);
            ASSERT_NE(widget, nullptr) << bevel.name;
            const auto* frame = qobject_cast<QFrame*>(widget);
            const std::array<double, 4> contrasts =
                sideContrasts(widget->grab().toImage(), frame ? frame->frameWidth() : 1,
                              widget->palette().color(QPalette::Window));
            EXPECT_GE(std::count_if(contrasts.begin(), contrasts.end(),
                                    [](double contrast) { return contrast >= 3.0; }),
                      bevel.sides)
                << name << " palette, " << bevel.window->windowTitle().toStdString() << ": "
                << bevel.name << " (top, left, bottom, right: " << contrasts[0] << ", "
                << contrasts[1] << ", " << contrasts[2] << ", " << contrasts[3] << ")";
        }
    });
}

// A dark style the user chose keeps its dark palette under Fusion's shapes; the desktop's
// palette stays otherwise.
TEST(Appearance, ADarkStyleChosenBringsItsDarkPalette) {
    class DarkStyle : public QProxyStyle {
    public:
        DarkStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
        QPalette standardPalette() const override { return blackPalette(); }
    };
    const DarkStyle installedDark;
    const std::unique_ptr<QStyle> light(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(chosenStylePalette(QStringLiteral("whatever"), &installedDark), blackPalette());
    for (const char* missingDark : {"Adwaita-Dark", "adwaita-dark", "kvantum-dark"}) {
        const std::optional<QPalette> dark =
            chosenStylePalette(QLatin1String(missingDark), nullptr);
        ASSERT_TRUE(dark.has_value()) << missingDark;
        EXPECT_LT(dark->color(QPalette::Window).lightness(), 128) << missingDark;
    }
    for (const char* notDark : {"", "Adwaita", "Fusion", "Breeze"}) {
        EXPECT_FALSE(chosenStylePalette(QLatin1String(notDark), nullptr).has_value()) << notDark;
        EXPECT_FALSE(chosenStylePalette(QLatin1String(notDark), light.get()).has_value())
            << notDark;
    }
}

}  // namespace
}  // namespace zellupo
