/*
 * Holds a canvas's ARGB pixels and one saved copy. The pixels can be read from a stream record,
 * taken ready-made, filled, resized, saved and restored. Every size that reaches the buffer passes
 * sensibleSize, which caps the pixel count at kMaxPixels. read and assign check everything before
 * changing any member, and a successful read, assign or resize drops the saved copy.
 */
#include "render/canvas_pixels.h"

#include <algorithm>
#include <cstring>

#include "data/decompress.h"
#include "data/stream.h"

namespace tessary {

namespace {

bool sensibleSize(int64_t width, int64_t height) {
    // The product is taken in 64 unsigned bits, so two int32 sides cannot overflow it; 65536 x
    // 65536 gives 2^32 and is refused against 2^28.
    return width >= 0 && height >= 0 && uint64_t(width) * uint64_t(height) <= CanvasPixels::kMaxPixels;
}

bool readU32Checked(SDL_RWops *stream, uint32_t &value) {
    uint8_t b[4];
    if (readBytes(stream, b, 4) != 4) return false;
    value = u32At(b);
    return true;
}

// Measures from the current position to the end, then seeks back so the read position is kept; a
// failed tell reports 0.
int64_t bytesLeft(SDL_RWops *stream) {
    const int64_t here = SDL_RWtell(stream);
    const int64_t end = SDL_RWseek(stream, 0, RW_SEEK_END);
    SDL_RWseek(stream, int(here), RW_SEEK_SET);
    return here < 0 || end < here ? 0 : end - here;
}

}  // namespace

CanvasPixels::CanvasPixels(int32_t width, int32_t height, bool alpha)
    : CanvasPixels(width, height, alpha, alpha ? 0u : 0xFF000000u) {}

CanvasPixels::CanvasPixels(int32_t width, int32_t height, bool alpha, uint32_t fill) : flags(alpha ? kFlagAlpha : 0) {
    width = std::max(0, width);
    height = std::max(0, height);
    // An oversized request becomes a 0 x 0 canvas, not a clamped one.
    if (!sensibleSize(width, height)) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * size_t(height), fill);
}

bool CanvasPixels::read(SDL_RWops *stream) {
    uint32_t newFlags = 0, w = 0, h = 0, storedSize = 0;
    if (!stream || !readU32Checked(stream, newFlags) || !readU32Checked(stream, w) || !readU32Checked(stream, h) ||
        !readU32Checked(stream, storedSize))
        return false;
    if (w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX) || !sensibleSize(w, h)) return false;
    const uint64_t rawSize = uint64_t(w) * uint64_t(h) * 4;
    // Both limits are checked before anything is allocated: the expanded size against
    // kMaxExpandedBlock, and the stored size against what the stream still holds.
    if (rawSize > kMaxExpandedBlock || storedSize > bytesLeft(stream)) return false;
    std::vector<uint8_t> stored(storedSize);
    if (readBytes(stream, stored.data(), storedSize) != storedSize) return false;
    std::vector<uint32_t> expanded(size_t(w) * size_t(h));
    // A canvas of 0 pixels skips decompression; its stored bytes are consumed but not inspected.
    if (rawSize > 0 && !decompressBlock(stored.data(), storedSize, reinterpret_cast<uint8_t *>(expanded.data()),
                                        uint32_t(rawSize), true))
        return false;
    flags = newFlags;
    width_ = int32_t(w);
    height_ = int32_t(h);
    pixels_ = std::move(expanded);
    saved_.reset();
    return true;
}

bool CanvasPixels::assign(uint32_t newFlags, int64_t width, int64_t height, std::vector<uint32_t> values) {
    if (width > INT32_MAX || height > INT32_MAX || !sensibleSize(width, height) ||
        uint64_t(width) * uint64_t(height) != values.size())
        return false;
    flags = newFlags;
    width_ = int32_t(width);
    height_ = int32_t(height);
    pixels_ = std::move(values);
    saved_.reset();
    return true;
}

void CanvasPixels::fill(uint32_t value) { std::fill(pixels_.begin(), pixels_.end(), value); }

void CanvasPixels::resize(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || !sensibleSize(width, height)) return;
    // Resizing 100 x 50 to 60 x 80, for example, keeps the top-left 60 x 50 and fills rows 50 to
    // 79 with kFresh.
    std::vector<uint32_t> next(size_t(width) * size_t(height), kFresh);
    const int32_t keepWidth = std::min(width, width_), keepHeight = std::min(height, height_);
    // When either width is 0, the keepWidth test skips every row, so the empty vector is never
    // indexed.
    for (int32_t y = 0; keepWidth > 0 && y < keepHeight; ++y)
        std::memcpy(&next[size_t(y) * size_t(width)], &pixels_[size_t(y) * size_t(width_)], size_t(keepWidth) * 4);
    width_ = width;
    height_ = height;
    pixels_ = std::move(next);
    saved_.reset();
}

void CanvasPixels::save() { saved_ = pixels_; }

bool CanvasPixels::restore() {
    if (!saved_) return false;
    // Only a copy with the same pixel count is put back; either way the copy is dropped and true
    // is returned.
    if (saved_->size() == pixels_.size()) pixels_ = std::move(*saved_);
    saved_.reset();
    return true;
}

}  // namespace tessary
