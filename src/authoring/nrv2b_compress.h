#pragma once
// NRV2B compression for writers: the inverse of the player's block decompression.

#include <cstdint>
#include <span>
#include <vector>

namespace tessary {

// The compressed bytes, or an empty vector when compression fails.
std::vector<uint8_t> compressNrv2b(std::span<const uint8_t> raw);

}  // namespace tessary
