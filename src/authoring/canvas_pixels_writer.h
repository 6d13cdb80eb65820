#pragma once
// The pixel record of a canvas actor: flags, width, height, stored size, then the pixels
// (0xAARRGGBB, top row first) compressed with the block method of the game's format version.

#include <SDL/SDL.h>

#include <cstdint>
#include <span>

#include "data/decompress.h"

namespace tessary {

// False when the pixel count is not width x height or the method cannot encode the pixels (the
// record is then not written).
[[nodiscard]] bool writeCanvasPixels(SDL_RWops *out, uint32_t flags, int32_t width, int32_t height,
                                     std::span<const uint32_t> pixels, DecompressMethod method);

}  // namespace tessary
