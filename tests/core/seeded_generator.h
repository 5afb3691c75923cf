// A generator seeded as the program seeds its own, from a clock's time of day: a clock that
// tells the milliseconds only gives any state, those past a day's end included.
#pragma once

#include <cstdint>

#include "core/generator.h"

namespace zellupo {

inline Generator seededGenerator(std::uint32_t state) {
    Generator generator([state] { return TimeOfDay{0, 0, 0, static_cast<int>(state)}; });
    generator.reseedFromClock();
    return generator;
}

}  // namespace zellupo
