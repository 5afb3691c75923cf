/*
 * Turns numbers into text; twoDigitText only adds a leading zero, so 100 keeps its three digits.
 */
#include "core/number_text.h"

namespace zellupo {

std::string decimalText(std::int32_t value) {
    return std::to_string(value);
}

std::string twoDigitText(std::int32_t value) {
    std::string text = value < 10 ? "0" : "";
    text += decimalText(value);
    return text;
}

}  // namespace zellupo
