#include "platform/fixed_window.h"

#include <QKeyEvent>

namespace zellupo {

FixedWindow::FixedWindow(const QString& caption, int clientWidth, int clientHeight, Border border) {
    static int made = 0;
    m_creationNumber = ++made;
    setWindowTitle(caption);
    setFixedSize(clientWidth, clientHeight);
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (border == Border::ToolWindow) {
        flags |= Qt::Tool;
    } else {
        flags |= Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    }
    setWindowFlags(flags);
}

int FixedWindow::showModal() {
    return exec();
}

void FixedWindow::setModalResult(int result) {
    done(result);
}

void FixedWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zellupo
