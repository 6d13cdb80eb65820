#pragma once
// A 1-bit mask of a picture's solid pixels, one row of 32-bit words per line: bit 31 of a word is
// its leftmost pixel. Pairs of masks are compared 32 pixels at a time.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "render/sprite_frame.h"

namespace tessary {

class CollisionMap {
public:
    // The scale a map is built for; this system never scales, so it is always 1.0.
    static constexpr int32_t kUnitKey = 2048;

    // A map of the given size with no solid pixel (sizes below 0 count as 0).
    CollisionMap(int32_t width, int32_t height);
    // Every pixel solid: a canvas without per-pixel alpha.
    static std::unique_ptr<CollisionMap> filled(int32_t width, int32_t height);
    // Solid where the alpha byte of a 0xAARRGGBB pixel is not 0; `pitch` counts pixels per row.
    // For canvases with per-pixel alpha, from the pixels they draw.
    static std::unique_ptr<CollisionMap> fromPixels(const uint32_t *argb, int32_t width, int32_t height, int32_t pitch);
    // Every pixel a segment of the frame covers, whatever its alpha; segments are clipped to the
    // frame. Null when the frame's pixels cannot be had.
    static std::unique_ptr<CollisionMap> fromFrame(SpriteFrame &frame);

    int32_t width() const { return width_; }
    int32_t wordsPerRow() const { return wordsPerRow_; }
    int32_t rows() const { return rows_; }
    int32_t keyX() const { return kUnitKey; }
    int32_t keyY() const { return kUnitKey; }

    std::span<const uint32_t> row(int32_t y) const {
        return {bits_.data() + size_t(y) * size_t(wordsPerRow_), size_t(wordsPerRow_)};
    }
    bool solid(int32_t x, int32_t y) const;
    // Sets `count` pixels from column x of row y (clipped to the map).
    void setRun(int32_t y, int32_t x, int32_t count);
    // Solid pixels of row y in words first ... last (clipped to the row), whole words counted.
    int64_t countWords(int32_t y, int32_t firstWord, int32_t lastWord) const;

private:
    int32_t width_;
    int32_t wordsPerRow_;
    int32_t rows_;
    std::vector<uint32_t> bits_;
};

// The frame map builder SpriteFrame uses: a map owned through CollisionMapPtr.
CollisionMapPtr buildFrameCollisionMap(SpriteFrame &frame);

}  // namespace tessary
