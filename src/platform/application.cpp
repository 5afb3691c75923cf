#include "platform/application.h"

#include <QFont>
#include <QIcon>

namespace zellupo {

void initialiseApplicationObject(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Zellupo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zellupo/zellupo-48.png")));
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    // Closing the main window ends the program; no other window does.
    application.setQuitOnLastWindowClosed(false);
}

}  // namespace zellupo
