#include "platform/off_gui_thread.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <exception>
#include <thread>

namespace zellupo {
namespace {

// Takes the user's input away from every object of the GUI thread while it is installed.
class InputDropper : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::InputMethod:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel:
            case QEvent::TabletPress:
            case QEvent::TabletMove:
            case QEvent::TabletRelease:
                return true;
            case QEvent::Close:
                // The window manager's close box; a window that code closes still closes.
                return event->spontaneous();
            default:
                return false;
        }
    }
};

}  // namespace

BusyCursor::BusyCursor()
    : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (m_shown) QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

BusyCursor::~BusyCursor() {
    if (m_shown) QGuiApplication::restoreOverrideCursor();
}

void runOffGuiThread(const std::function<void()>& work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: the loop ends on the GUI thread, even if it has not started yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    {
        // Input is dropped rather than held back (as QEventLoop::ExcludeUserInputEvents
        // would): a click held back would still press its button once the wait is over.
        InputDropper dropper;
        application->installEventFilter(&dropper);
        loop.exec();
        application->removeEventFilter(&dropper);
    }
    // The loop also ends when the application quits; the work is bounded, so wait for it.
    worker.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace zellupo
