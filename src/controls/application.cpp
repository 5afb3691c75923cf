#include "controls/application.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include "controls/images.h"

namespace zellupo {

void initialiseApplicationObject(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Zellupo"));
    // Links the windows to the installed desktop entry (its name follows the program's id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Zellupo"));
    QApplication::setWindowIcon(programIcon());
    // The windows are drawn for the Fusion look, whatever style the desktop or the command
    // line chooses; their colours still follow the desktop's palette.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    // Closing the main window ends the program; no other window does.
    application.setQuitOnLastWindowClosed(false);
}

}  // namespace zellupo
