/*
 * Two pseudo-random generators: a linear congruential one returning 15-bit values in 0..32767, and
 * one that draws from a shuffled table, replacing each entry it draws.
 */
#include "game/random.h"

#include <cstddef>
#include <utility>

namespace tessary {

int32_t LibraryRandom::next() {
    state_ = state_ * 1103515245u + 12345u;
    return int32_t((state_ >> 16) & 0x7FFFu);
}

LibraryRandom &libraryRandom() {
    static LibraryRandom generator;
    return generator;
}

void ShuffledRandom::seed(uint32_t value) {
    state_ = value;
    for (uint16_t &entry : table_) entry = uint16_t(step());
    for (std::size_t k = 0; k < table_.size(); ++k) std::swap(table_[k], table_[(step() >> 12) & 15u]);
}

// Bits 12..15 of the step pick the entry; its old value is returned and the step's low 16 bits
// take its place.
uint16_t ShuffledRandom::draw() {
    uint32_t s = step();
    uint16_t &entry = table_[(s >> 12) & 15u];
    uint16_t result = entry;
    entry = uint16_t(s);
    return result;
}

}  // namespace tessary
