// Range-checked arrays with a fixed lower bound and overflow-checked 32-bit arithmetic.
// An index outside the bounds raises "Range check error"; an overflow raises
// "Integer overflow".
#pragma once

#include <array>
#include <cstdint>

#include "core/error.h"

namespace zellupo {

template <typename T, int Low, int High>
class CheckedArray {
    static_assert(Low <= High);

public:
    static constexpr int low() { return Low; }
    static constexpr int high() { return High; }

    [[nodiscard]] T& operator[](std::int32_t index) { return m_items[offset(index)]; }
    [[nodiscard]] const T& operator[](std::int32_t index) const { return m_items[offset(index)]; }

    bool operator==(const CheckedArray&) const = default;

private:
    static std::size_t offset(std::int32_t index) {
        if (index < Low || index > High) throw Error(kRangeCheckError);
        return static_cast<std::size_t>(index - Low);
    }

    std::array<T, High - Low + 1> m_items{};
};

[[nodiscard]] inline std::int32_t checkedAdd(std::int32_t a, std::int32_t b) {
    std::int32_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) throw Error(kIntegerOverflow);
    return result;
}

[[nodiscard]] inline std::int32_t checkedSub(std::int32_t a, std::int32_t b) {
    std::int32_t result = 0;
    if (__builtin_sub_overflow(a, b, &result)) throw Error(kIntegerOverflow);
    return result;
}

}  // namespace zellupo
