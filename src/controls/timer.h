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

    // Runs on every tick, through the error guard.
    std::function<void()> onTimeout;

private:
    QTimer m_timer;
    int m_interval;
    bool m_enabled = false;
};

}  // namespace zellupo
