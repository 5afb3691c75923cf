#include "controls/application.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include "controls/fixed_window.h"
#include "controls/images.h"

namespace zellupo {

void initialiseApplicationObject(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Zellupo"));
    // Links the windows to the installed desktop entry (its name follows the program's id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Zellupo"));
    // From a pixmap: an icon made from a file name would first look for icon engine
    // plug-ins, which costs more at start-up than the whole icon.
    QApplication::setWindowIcon(
        QIcon(resourcePixmap(QStringLiteral(":/zellupo/zellupo-48.pixels"))));
    // The windows are drawn for the Fusion look, whatever style the desktop or the command
    // line chooses; their colours still follow the desktop's palette.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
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
