#pragma once
// Quotient and remainder as the script library's div and ldiv give them.

#include <cstdint>

namespace tessary {

struct DivisionResult {
    int32_t quotient = 0;
    int32_t remainder = 0;
};

// Truncating division; a negative quotient with a positive remainder moves the quotient up by one and
// takes the divisor off the remainder. A zero divisor gives quotient 0 and the dividend as remainder.
inline DivisionResult scriptDivide(int32_t a, int32_t b) {
    if (b == 0) return {0, a};
    DivisionResult r;
    if (b == -1) {
        r.quotient = int32_t(0u - uint32_t(a));  // INT32_MIN / -1 wraps instead of trapping
        r.remainder = 0;
    } else {
        r.quotient = a / b;
        r.remainder = a % b;
    }
    if (r.quotient < 0 && r.remainder > 0) {
        r.quotient += 1;
        r.remainder = int32_t(uint32_t(r.remainder) - uint32_t(b));
    }
    return r;
}

}  // namespace tessary
