// A timer with an interval in milliseconds that can be enabled and disabled; it is made
// disabled. Enabling it starts its interval afresh; a disabled timer never ticks. Ticks never
// come faster than the classic PC clock tick of 55 ms, so a 1 ms timer ticks about 18 times a
// second. Each tick emits timeout().
#pragma once

#include <QObject>
#include <QTimer>

namespace zellupo {

inline constexpr int kTimerResolutionMs = 55;

class Timer : public QObject {
    Q_OBJECT

public:
    Timer(QObject* parent, int intervalMs);

    [[nodiscard]] bool isEnabled() const { return m_timer.isActive(); }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void timeout();

private:
    QTimer m_timer;
};

}  // namespace zellupo
