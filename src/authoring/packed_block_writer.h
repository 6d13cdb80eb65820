#pragma once
// Compression for writers, in each of the player's three block methods, and the packed-block form
// that containers store sounds in.

#include <cstdint>
#include <span>
#include <vector>

#include "data/decompress.h"

namespace tessary {

// The bytes `raw` compresses to with `method`. False when the method cannot encode this input.
bool compressBlock(DecompressMethod method, std::span<const uint8_t> raw, std::vector<uint8_t> &compressed);

// Raw size, stored size, then the data: compressed when that is smaller, otherwise the bytes as they are.
std::vector<uint8_t> packBlock(std::span<const uint8_t> raw, DecompressMethod method);

}  // namespace tessary
