#pragma once
// Turning doubles from files and scripts into integers without undefined behaviour: the value is
// truncated toward zero and saturated to the target's range, and NaN becomes 0.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tessary {

inline int32_t truncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

}  // namespace tessary
