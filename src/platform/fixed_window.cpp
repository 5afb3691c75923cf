#include "platform/fixed_window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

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
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Escape && plain) {
        event->ignore();
        return;
    }
    // A focused button that is not the window's default takes Enter itself; QDialog alone
    // would hand it to the default button, or to none.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && plain && button != nullptr && button->isEnabled()) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (m_initialFocus != nullptr) m_initialFocus->setFocus();
    m_centringPending = true;
    centreFrame();
}

// Qt places a window before a window manager has framed it, so the frame it centres is a
// guess. The window is centred again, once, when the real frame is first known.
void FixedWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    centreFrame();
}

bool FixedWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) centreFrame();
    if (event->type() == QEvent::Hide) m_centringPending = false;
    return QDialog::event(event);
}

void FixedWindow::centreFrame() {
    if (!m_centringPending || screen() == nullptr) return;
    const QRect frame = frameGeometry();
    if (frame == geometry()) return;  // no frame yet (or none at all: nothing to correct)
    m_centringPending = false;
    const QRect area = screen()->geometry();
    move(area.x() + (area.width() - frame.width()) / 2,
         area.y() + (area.height() - frame.height()) / 2);
}

}  // namespace zellupo
