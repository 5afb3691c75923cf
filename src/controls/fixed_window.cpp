#include "controls/fixed_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace zellupo {
namespace {

// A shown window is checked every few milliseconds until its frame has stood centred for
// a few checks in a row. A window with no frame after a second has no window manager; a
// framed one is given a few seconds in all.
constexpr int kCentringCheckMs = 20;
constexpr int kUnframedChecks = 50;
constexpr int kCentringChecks = 200;
constexpr int kSteadyChecks = 3;

// Under Wayland the compositor alone places windows: a program cannot move its own.
bool placesItsOwnWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

QFont designFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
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
    m_centring.setInterval(kCentringCheckMs);
    connect(&m_centring, &QTimer::timeout, this, &FixedWindow::centreFrame);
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
    }
    QDialog::setVisible(visible);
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
    if (!placesItsOwnWindows()) return;
    m_centringChecks = 0;
    m_steadyChecks = 0;
    m_centring.start();
}

// Qt places a window before a window manager has framed it, so the frame it centres is a
// guess, and a window manager may place the window itself when it maps it. The window is
// centred from its real frame: once it is on screen and framed, it is moved wherever its
// frame is not centred, and the checks end when it has stayed centred for a few of them.
// The frame usually comes with a move, else a check every few milliseconds finds it.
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
    if (frame.isNull() && m_centringChecks > kUnframedChecks) m_centring.stop();
    if (!window->isExposed() || frame.isNull()) return;
    const QRect area = screen()->geometry();
    const QSize outer = size().grownBy(frame);
    const QPoint centred(area.x() + (area.width() - outer.width()) / 2,
                         area.y() + (area.height() - outer.height()) / 2);
    if (window->framePosition() != centred) {
        m_steadyChecks = 0;
        window->setFramePosition(centred);
    } else if (++m_steadyChecks >= kSteadyChecks) {
        m_centring.stop();
    }
}

}  // namespace zellupo
