#pragma once
// The player's own random generators. Game data was made against a C library whose rand() gives
// 0..32767, so scripts and timers draw from LibraryRandom; "random path" has its own shuffled
// generator, reseeded on every pick.

#include <array>
#include <cstdint>

namespace tessary {

// The C library's rand() and srand(), the same on every platform.
class LibraryRandom {
public:
    static constexpr int32_t kRandMax = 32767;
    void seed(uint32_t value) { state_ = value; }
    // 0 .. kRandMax.
    int32_t next();

private:
    uint32_t state_ = 1;
};

// The one LibraryRandom of the process.
LibraryRandom &libraryRandom();

// A linear congruential state behind a 16-entry shuffle table: each draw returns the entry the
// new state points at and puts the state's low 16 bits in its place.
class ShuffledRandom {
public:
    void seed(uint32_t value);
    uint16_t draw();

private:
    uint32_t step() { return state_ = state_ * 39421u + 1u; }
    uint32_t state_ = 0;
    std::array<uint16_t, 16> table_{};
};

}  // namespace tessary
