#pragma once
// PNG bytes of an RGBA picture, for unpacked images.

#include <cstdint>
#include <vector>

#include "authoring/sprite_encoder.h"

namespace tessary {

std::vector<uint8_t> encodePng(const RgbaImage &image);

}  // namespace tessary
