#include "controls/fixed_window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace zellupo {
namespace {

constexpr int kCentringCheckMs = 20;
constexpr int kCentringChecks = 50;

}  // namespace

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
    m_centring.setInterval(kCentringCheckMs);
    connect(&m_centring, &QTimer::timeout, this, &FixedWindow::centreFrame);
}

void FixedWindow::ensureBuilt() {
    if (m_built) return;
    m_built = true;
    buildControls();
}

void FixedWindow::setVisible(bool visible) {
    if (visible) ensureBuilt();
    QDialog::setVisible(visible);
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
    m_centringChecks = 0;
    m_centring.start();
}

// Qt places a window before a window manager has framed it, so the frame it centres is a
// guess. The window is centred again, once, as soon as its real frame is known: the frame
// usually comes with a move, else a check every few milliseconds finds it, and gives up
// after a second (no window manager, no frame).
void FixedWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (m_centring.isActive()) centreFrame();
}

void FixedWindow::hideEvent(QHideEvent* event) {
    m_centring.stop();
    QDialog::hideEvent(event);
}

void FixedWindow::centreFrame() {
    QWindow* window = windowHandle();
    if (window == nullptr || screen() == nullptr || ++m_centringChecks > kCentringChecks) {
        m_centring.stop();
        return;
    }
    // Asked of the window itself: the widget's copy of the frame may be older.
    const QMargins frame = window->frameMargins();
    if (frame.isNull()) return;
    m_centring.stop();
    const QRect area = screen()->geometry();
    const QSize outer = size().grownBy(frame);
    window->setFramePosition({area.x() + (area.width() - outer.width()) / 2,
                              area.y() + (area.height() - outer.height()) / 2});
}

}  // namespace zellupo
