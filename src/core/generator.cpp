/*
 * Supplies the draw's random numbers from a 32-bit state that reseedFromClock sets and randomBelow
 * advances. The same seed gives the same sequence.
 */
#include "core/generator.h"

#include <chrono>

namespace zellupo {

TimeOfDay utcTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Taking whole days off the system time leaves the time since midnight UTC; in milliseconds,
    // so that subseconds() below counts milliseconds.
    const auto sinceMidnight = duration_cast<milliseconds>(now - floor<days>(now));
    const hh_mm_ss parts{sinceMidnight};
    return {static_cast<int>(parts.hours().count()), static_cast<int>(parts.minutes().count()),
            static_cast<int>(parts.seconds().count()),
            static_cast<int>(parts.subseconds().count())};
}

void Generator::reseedFromClock() {
    const TimeOfDay t = m_clock();
    // 01:02:03.004 gives 3723004; the day's largest value, 86399999, still fits an int.
    m_state = static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 +
                                         t.millisecond);
}

// The unsigned state wraps modulo 2^32. The high half of the product scales it to the range: with
// n = 50, a state of 2^31 gives 25, and the largest state gives 49.
std::int32_t Generator::randomBelow(std::int32_t n) {
    m_state = m_state * 134775813u + 1u;
    const std::uint64_t product = std::uint64_t{m_state} * static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(product >> 32);
}

Generator& processGenerator() {
    static Generator generator;
    return generator;
}

}  // namespace zellupo
