/*
 * Passes a QTimer's ticks on as its own signal.
 */
#include "widgets/timer.h"

#include <algorithm>

namespace zellupo {

Timer::Timer(QObject* parent, int intervalMs) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(std::max(intervalMs, kTimerResolutionMs));
    connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
}

void Timer::setEnabled(bool enabled) {
    // Without this return, enabling a running timer would restart its current interval.
    if (enabled == isEnabled()) return;
    if (enabled) {
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

}  // namespace zellupo
