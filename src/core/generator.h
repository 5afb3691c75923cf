// The draw's random generator: a 32-bit linear congruential generator, seeded from the
// milliseconds since midnight UTC. One process-wide instance serves the program; tests
// build their own with a clock of their choosing.
#pragma once

#include <cstdint>
#include <functional>

namespace zellupo {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

using TimeOfDayClock = std::function<TimeOfDay()>;

// The system clock's current time of day in UTC.
[[nodiscard]] TimeOfDay utcTimeOfDay();

class Generator {
public:
    explicit Generator(TimeOfDayClock clock = utcTimeOfDay) : m_clock(std::move(clock)) {}

    // state := milliseconds since midnight of the clock's time of day.
    void reseedFromClock();
    // Advances the state one step and gives a number in 0 .. n - 1 (n >= 1).
    [[nodiscard]] std::int32_t randomBelow(std::int32_t n);

    // The state is set only from the clock; it may be read (the draw's tests count the
    // steps a draw takes by it).
    [[nodiscard]] std::uint32_t state() const { return m_state; }

private:
    TimeOfDayClock m_clock;
    std::uint32_t m_state = 0;
};

[[nodiscard]] Generator& processGenerator();

}  // namespace zellupo
