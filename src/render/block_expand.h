#pragma once
// Expansion of a compressed pixel block: always NRV2B, whatever the game's format version.

#include <cstdint>

namespace tessary {

// True only when the stored bytes expand to exactly `size` bytes.
bool expandBlock(const uint8_t *stored, uint32_t storedSize, uint8_t *out, uint32_t size);

}  // namespace tessary
