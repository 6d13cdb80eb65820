/*
 * Turns a canvas's pixels into bytes, compresses them with the chosen block method and writes the
 * header fields ahead of the compressed data.
 */
#include "authoring/canvas_pixels_writer.h"

#include <vector>

#include "authoring/packed_block_writer.h"
#include "data/stream.h"

namespace tessary {

bool writeCanvasPixels(SDL_RWops *out, uint32_t flags, int32_t width, int32_t height, std::span<const uint32_t> pixels,
                       DecompressMethod method) {
    // The product is taken in 64 bits so large dimensions cannot wrap; a mismatch returns before
    // anything reaches `out`.
    if (width < 0 || height < 0 || uint64_t(width) * uint64_t(height) != pixels.size()) return false;
    std::vector<uint8_t> raw(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Low byte first, so 0xAARRGGBB is stored as B, G, R, A.
        raw[i * 4] = uint8_t(pixels[i]);
        raw[i * 4 + 1] = uint8_t(pixels[i] >> 8);
        raw[i * 4 + 2] = uint8_t(pixels[i] >> 16);
        raw[i * 4 + 3] = uint8_t(pixels[i] >> 24);
    }
    // The record is always compressed, even where that does not save space.
    std::vector<uint8_t> stored;
    // An empty picture skips compression and is written with a stored size of 0 and no data.
    if (!raw.empty() && !compressBlock(method, raw, stored)) return false;
    writeU32(out, flags);
    writeU32(out, uint32_t(width));
    writeU32(out, uint32_t(height));
    writeU32(out, uint32_t(stored.size()));
    if (!stored.empty()) SDL_RWwrite(out, stored.data(), 1, int(stored.size()));
    return true;
}

}  // namespace tessary
