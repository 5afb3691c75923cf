// Zellupo's own start-up, exactly as main() runs it (all five windows created as the
// program creates them), ending after the main window's first paint.
#include <QEvent>
#include <QObject>
#include <QTimer>

#include "app/window_set.h"
#include "app/zellupo_main.h"
#include "bench/first_paint.h"
#include "windows/main_window.h"

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(zellupo::MainWindow& window) : m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, &m_window, [this] {
                startUpEnded();
                m_window.close();
            });
        }
        return false;
    }

private:
    zellupo::MainWindow& m_window;
    bool m_seen = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    std::unique_ptr<FirstPaint> watcher;
    return zellupo::runZellupo(argc, argv, [&](zellupo::WindowSet& windows) {
        watcher = std::make_unique<FirstPaint>(windows.mainWindow());
        windows.mainWindow().installEventFilter(watcher.get());
    });
}
