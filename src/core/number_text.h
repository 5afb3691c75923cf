// Numbers as the program writes them: plain decimal digits, no grouping, in any locale.
#pragma once

#include <cstdint>
#include <string>

namespace zellupo {

// Plain decimal text of a 32-bit number: a minus sign for negatives, nothing else.
[[nodiscard]] std::string decimalText(std::int32_t value);

// At least two digits, a leading zero below 10: 0 -> "00", 7 -> "07", 42 -> "42".
[[nodiscard]] std::string twoDigitText(std::int32_t value);

}  // namespace zellupo
