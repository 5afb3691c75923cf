// The wait of a check that something does not happen: until a timer of the period at which it
// would happen, started now, has timed out. Qt runs due timers in the order they fall due, so
// by then any running timer of that period has ticked at least once.
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

namespace zellupo::test_support {

inline void waitOnePeriodOf(int intervalMs) {
    QTimer sentinel;
    sentinel.setSingleShot(true);
    sentinel.setTimerType(Qt::PreciseTimer);
    QSignalSpy timedOut(&sentinel, &QTimer::timeout);
    sentinel.start(intervalMs);
    ASSERT_TRUE(timedOut.wait(10 * intervalMs + 1000));
}

}  // namespace zellupo::test_support
