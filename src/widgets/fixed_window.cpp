#include "widgets/fixed_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "platform/window_placement.h"

namespace zellupo {
namespace {

// Under Wayland the compositor alone places windows: a program cannot move its own.
bool placesItsOwnWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

QFont designFont() {
    // The windows are laid out for DejaVu Sans, which the program's package depends on: a
    // sans-serif of other proportions (Noto Sans is a pixel taller at this size) would clip
    // the lower edge of one-line labels. Without it, the style hint gives the system's
    // sans-serif. (A second family named here would make the toolkit ask fontconfig for the
    // whole list of fallback fonts whenever the font is loaded, though none is needed while
    // DejaVu Sans has every character.)
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

FixedWindow::FixedWindow(const QString& caption, int clientWidth, int clientHeight, Border border) {
    setWindowTitle(caption);
    setFixedSize(clientWidth, clientHeight);
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (border == Border::ToolWindow) {
        // A dialog, not a utility window: some desktops hide a program's utility windows
        // whenever another program is active, and leave its main window behind alone.
        flags |= Qt::Dialog;
    } else {
        flags |= Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    }
    setWindowFlags(flags);
    setFont(designFont());
}

void FixedWindow::ensureBuilt() {
    if (m_built) return;
    m_built = true;
    buildControls();
}

void FixedWindow::setVisible(bool visible) {
    if (!visible) {
        m_showPending = false;
    } else {
        ensureBuilt();
        // The desktop learns of the opener before it first sees the window: a Wayland
        // compositor reads it only then.
        if (m_opener != nullptr && !isVisible()) {
            createWinId();
            m_opener->window()->createWinId();
            windowHandle()->setTransientParent(m_opener->window()->windowHandle());
        }
        if (!isVisible() && placesItsOwnWindows()) {
            if (m_showPending) return;
            m_showPending = true;
            createWinId();
            // Shown at once where the frame is known already, else once the window manager
            // has answered; the window itself goes with its handle, and the call with it.
            whenFrameKnown(*windowHandle(), [this](const std::optional<QMargins>& frame) {
                if (!m_showPending) return;
                m_showPending = false;
                showCentred(frame);
            });
            return;
        }
    }
    QDialog::setVisible(visible);
}

// The window is placed before it is first mapped, where its frame will be centred on its
// screen (its opener's, for a window opened from another).
void FixedWindow::showCentred(const std::optional<QMargins>& frame) {
    const QScreen* target = m_opener != nullptr ? m_opener->window()->screen() : screen();
    if (target == nullptr) return QDialog::setVisible(true);
    placeCentred(*this, target->geometry(), frame, [this] { QDialog::setVisible(true); });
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
}

bool FixedWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) handOnToModal();
    return QDialog::event(event);
}

// Under X11 Qt does not activate a blocked window that the window manager focuses; it asks
// for the modal window instead, which a window manager that prevents focus stealing refuses.
bool FixedWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (receivedFocus(eventType, message)) handOnToModal();
    return QDialog::nativeEvent(eventType, message, result);
}

void FixedWindow::handOnToModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == this || !modal->isVisible()) return;
    // Asked once this activation is over, so that it does not run inside it.
    QMetaObject::invokeMethod(
        modal,
        [modal = QPointer<QWidget>(modal)] {
            if (modal != nullptr && modal->isVisible() && modal->windowHandle() != nullptr) {
                activateForUser(*modal->windowHandle());
            }
        },
        Qt::QueuedConnection);
}

}  // namespace zellupo
