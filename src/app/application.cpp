#include "app/application.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include "widgets/accessible_controls.h"
#include "widgets/fixed_window.h"
#include "widgets/images.h"
#include "widgets/outline_style.h"

namespace zellupo {
namespace {

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

// The dark palette for a dark style that is not installed.
QPalette darkStylePalette() {
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    QPalette dark(Qt::white, window, window.lighter(150), window.darker(150), window.darker(120),
                  Qt::white, Qt::white, base, window);
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    }
    return dark;
}

}  // namespace

std::optional<QPalette> chosenStylePalette(const QString& chosenName, const QStyle* chosenStyle) {
    if (chosenStyle != nullptr && isDark(chosenStyle->standardPalette())) {
        return chosenStyle->standardPalette();
    }
    if (chosenName.contains(QLatin1String("dark"), Qt::CaseInsensitive)) return darkStylePalette();
    return std::nullopt;
}

void initialiseApplicationObject(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Zellupo"));
    // What a screen reader sees of the program's own controls, known before the first one is
    // made.
    installAccessibleControls();
    // Links the windows to the installed desktop entry (its name follows the program's id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Zellupo"));
    // From pixmaps: an icon made from file names would first look for icon engine
    // plug-ins, which costs more at start-up than the whole icon.
    QApplication::setWindowIcon(programIcon());
    // The windows are drawn for the Fusion look, whatever style the desktop or the command
    // line chooses; their colours still follow the desktop's palette, and a dark style's
    // dark colours stay.
    const QString chosenName = qEnvironmentVariable("QT_STYLE_OVERRIDE");
    QStyle* current = QApplication::style();
    std::optional<QPalette> chosenPalette;
    if (current->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        chosenPalette = chosenStylePalette(current->name(), current);
    }
    // Fusion, with outlines that stand out under any palette.
    QApplication::setStyle(makeOutlineStyle());
    if (!chosenPalette && !isDark(QApplication::palette())) {
        chosenPalette = chosenStylePalette(chosenName, nullptr);
    }
    if (chosenPalette) QApplication::setPalette(*chosenPalette);
    // The desktop's font at 8 points. Where that is the system's plain sans-serif or the
    // windows' own face, it is the windows' font itself: a control that measures its text
    // with the application's font before it takes its window's (a line edit does) then finds
    // the face that the windows have found, where another font would be looked up and loaded.
    QFont font = QApplication::font();
    font.setPointSize(8);
    if (const QFont windows = designFont();
        font.family() == QLatin1String("Sans Serif") || font.family() == windows.family()) {
        font = windows;
    }
    QApplication::setFont(font);
    // Closing the main window ends the program; no other window does.
    application.setQuitOnLastWindowClosed(false);
}

}  // namespace zellupo
