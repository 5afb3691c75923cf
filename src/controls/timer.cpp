/*
 * Wraps a QTimer and keeps being enabled (m_enabled) apart from actually ticking, so that sleep
 * can stop the QTimer while wake still knows whether it may start it again.
 */
#include "controls/timer.h"

#include <algorithm>

#include "controls/guard.h"

namespace zellupo {

Timer::Timer(QObject* parent, int intervalMs, bool enabled)
    : QObject(parent), m_interval(intervalMs) {
    m_timer.setTimerType(Qt::PreciseTimer);
    // Only the QTimer is held to the floor: a 1 ms timer runs at 55 ms, while interval() still
    // gives 1.
    m_timer.setInterval(std::max(intervalMs, kTimerResolutionMs));
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (onTimeout) runGuarded(onTimeout);
    });
    setEnabled(enabled);
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        // Enabling again wakes a sleeping timer but does not restart the interval of one already
        // ticking.
        if (enabled) wake();
        return;
    }
    m_enabled = enabled;
    if (enabled) {
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void Timer::sleep() {
    m_timer.stop();
}

void Timer::wake() {
    if (m_enabled && !m_timer.isActive()) m_timer.start();
}

}  // namespace zellupo
