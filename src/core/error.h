// The one error type of the program. Every failure the program raises carries the
// platform's message text; the application's error box shows it with a full stop added.
#pragma once

#include <stdexcept>
#include <string>

namespace zellupo {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kRangeCheckError = "Range check error";
inline constexpr const char* kIntegerOverflow = "Integer overflow";

}  // namespace zellupo
