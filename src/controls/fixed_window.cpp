#include "controls/fixed_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "controls/window_placement.h"

namespace zellupo {
namespace {

// A shown window is checked every few milliseconds until the window manager has framed it;
// a window manager that draws no frame is believed after a few checks, and none is waited
// for longer than two seconds.
constexpr int kFrameCheckMs = 20;
constexpr int kUnframedChecks = 5;
constexpr int kFrameChecks = 100;

// Under Wayland the compositor alone places windows: a program cannot move its own.
bool placesItsOwnWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

QFont designFont() {
    // The windows are laid out for DejaVu Sans, which the program's package depends on: a
    // sans-serif of other proportions (Noto Sans is a pixel taller at this size) would clip
    // the lower edge of one-line labels. Without it, the system's sans-serif.
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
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
    m_frameCheck.setInterval(kFrameCheckMs);
    connect(&m_frameCheck, &QTimer::timeout, this, &FixedWindow::checkFrame);
}

void FixedWindow::ensureBuilt() {
    if (m_built) return;
    m_built = true;
    buildControls();
}

void FixedWindow::setVisible(bool visible) {
    if (visible) {
        ensureBuilt();
        // The desktop learns of the opener before it first sees the window: a Wayland
        // compositor reads it only then.
        if (m_opener != nullptr && !isVisible()) {
            createWinId();
            m_opener->window()->createWinId();
            windowHandle()->setTransientParent(m_opener->window()->windowHandle());
        }
        if (!isVisible() && placesItsOwnWindows()) {
            showCentred();
            return;
        }
    }
    QDialog::setVisible(visible);
}

// The window is placed before it is first mapped, where its frame will be centred: from the
// frame it had when last shown, else from the window manager's own estimate, else by having
// the window manager centre the frame on the place where the client alone would be centred.
// Without a window manager, or with one that draws no frame, the client itself is centred.
void FixedWindow::showCentred() {
    createWinId();
    QWindow* window = windowHandle();
    const QScreen* target = m_opener != nullptr ? m_opener->window()->screen() : screen();
    if (target == nullptr) {
        QDialog::setVisible(true);
        return;
    }
    m_area = target->geometry();
    std::optional<QMargins> frame = m_frame;
    if (!frame) frame = expectedFrame(*window);
    setGeometry(QRect(centredClientPosition(m_area, size(), frame.value_or(QMargins())), size()));
    if (frame) {
        QDialog::setVisible(true);
    } else {
        showWithFrameCentredOnClient(*window, [this] { QDialog::setVisible(true); });
    }
    if (windowManagerFrames()) {
        m_frameChecks = 0;
        m_unframedChecks = 0;
        m_frameCheck.start();
    }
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

void FixedWindow::hideEvent(QHideEvent* event) {
    m_frameCheck.stop();
    QDialog::hideEvent(event);
}

bool FixedWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != this && modal->isVisible()) {
            // Asked once this activation is over, so that it does not run inside it.
            QMetaObject::invokeMethod(
                modal,
                [modal = QPointer<QWidget>(modal)] {
                    if (modal != nullptr && modal->isVisible()) modal->activateWindow();
                },
                Qt::QueuedConnection);
        }
    }
    return QDialog::event(event);
}

// Once the window manager has framed the shown window, its frame is kept for the next
// showing; and where the frame is not where it was meant to be (the estimate was wrong),
// the window is centred once more.
void FixedWindow::checkFrame() {
    QWindow* window = windowHandle();
    if (window == nullptr || ++m_frameChecks > kFrameChecks) {
        m_frameCheck.stop();
        return;
    }
    if (!window->isExposed()) return;
    const QMargins frame = window->frameMargins();
    if (frame.isNull() && ++m_unframedChecks < kUnframedChecks) return;
    m_frameCheck.stop();
    m_frame = frame;
    const QPoint centred =
        centredClientPosition(m_area, size(), frame) - QPoint(frame.left(), frame.top());
    if (window->framePosition() != centred) window->setFramePosition(centred);
}

}  // namespace zellupo
