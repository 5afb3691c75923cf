#include "controls/application.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>

#include "controls/images.h"
#include "controls/program_style.h"

namespace zellupo {

// The icon at every size a desktop asks for (a task bar on a large screen takes the large
// ones). From pixmaps: an icon made from a file name would first look for icon engine
// plug-ins, which costs more at start-up than the whole icon.
QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(resourcePixmap(QStringLiteral(":/zellupo/zellupo-%1.png").arg(size)));
    }
    return icon;
}

void initialiseApplicationObject(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Zellupo"));
    // Links the windows to the installed desktop entry (its name follows the program's id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Zellupo"));
    QApplication::setWindowIcon(programIcon());
    useFusionStyle();
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    // Closing the main window ends the program; no other window does.
    application.setQuitOnLastWindowClosed(false);
}

}  // namespace zellupo
