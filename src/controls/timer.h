// A timer with an interval in milliseconds that can be enabled and disabled. Enabling it
// starts its interval afresh; a disabled timer never ticks. Ticks never come faster than
// the classic PC clock tick of 55 ms, so a 1 ms timer ticks about 18 times a second.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace zellupo {

inline constexpr int kTimerResolutionMs = 55;

class Timer : public QObject {
    Q_OBJECT

public:
    Timer(QObject* parent, int intervalMs, bool enabled);

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    [[nodiscard]] int interval() const { return m_interval; }

    // For a handler that knows the coming ticks would do nothing until something it watches
    // changes: an enabled timer stops ticking yet stays enabled, until wake() or
    // setEnabled(true) starts its interval afresh. Has no effect on a disabled timer.
    void sleep();
    void wake();
    // Enabled and not asleep.
    [[nodiscard]] bool isTicking() const { return m_timer.isActive(); }

    // Runs on every tick, through the error guard.
    std::function<void()> onTimeout;

private:
    QTimer m_timer;
    int m_interval;
    bool m_enabled = false;
};

}  // namespace zellupo
