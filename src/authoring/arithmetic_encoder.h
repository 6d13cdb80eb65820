#pragma once
// The encoder that matches the player's legacy arithmetic decoder, for making test data and
// old-format containers.

#include <cstdint>
#include <span>
#include <vector>

namespace tessary {

// Encodes `data` so that the legacy decoder, told the size of `data`, gives it back exactly.
// False for the rare input the decoder cannot reach: a first bit followed by a run of well over a
// thousand opposite bits (the decoder's interval never extends below one half).
bool legacyArithmeticEncode(std::span<const uint8_t> data, std::vector<uint8_t> &encoded);

}  // namespace tessary
