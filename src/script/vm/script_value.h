#pragma once
// The 16-byte value every cell, stack slot and builtin result holds.

#include <cstdint>

namespace tessary {

struct SafePointer {
    uint32_t address = 0;
    uint32_t lower = 0;
    uint32_t upper = 0;
};

union Value {
    int32_t i;
    uint32_t u;
    float f;
    double d;
    int64_t l;
    struct {
        uint32_t address, lower, upper, spare;
    } p;
    uint32_t w[4];
    unsigned char bytes[16];
};
static_assert(sizeof(Value) == 16, "a value cell is 16 bytes");

inline Value intValue(int32_t v) {
    Value r{};
    r.i = v;
    return r;
}
inline Value doubleValue(double v) {
    Value r{};
    r.d = v;
    return r;
}
inline Value pointerValue(uint32_t address, uint32_t lower, uint32_t upper) {
    Value r{};
    r.p.address = address;
    r.p.lower = lower;
    r.p.upper = upper;
    return r;
}

// A builtin's result: int in the first word, double in the first two, a pointer as address and bounds.
using BuiltinResult = Value;

}  // namespace tessary
