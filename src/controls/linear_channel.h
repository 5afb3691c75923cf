// WCAG 2's linear value of a colour channel: shared by the program's contrast test and by the
// build tool that tabulates it for the 256 values of an 8-bit channel.
#pragma once

#include <cmath>

namespace zellupo {

// c in [0, 1]. Rises with c.
inline double linearChannel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace zellupo
