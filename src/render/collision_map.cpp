/*
 * Builds one-bit-per-pixel solidity maps for collisions. A map is either solid everywhere, built
 * from ARGB pixels with a non-zero alpha, or built from a sprite frame's row segments. Each row
 * holds wordsPerRow_ 32-bit words, with column x in word x >> 5 at bit 31 - (x & 31), so the
 * leftmost pixel is the most significant bit. solid tests one bit, setRun ORs in a horizontal
 * span, and countWords counts the set bits over a range of words.
 */
#include "render/collision_map.h"

#include <algorithm>
#include <bit>

#include "render/pixel_block.h"

namespace tessary {

CollisionMap::CollisionMap(int32_t width, int32_t height)
    : width_(std::max(width, 0)),
      wordsPerRow_(int32_t((int64_t(width_) + 31) / 32)),
      rows_(std::max(height, 0)),
      bits_(size_t(wordsPerRow_) * size_t(rows_), 0u) {}

std::unique_ptr<CollisionMap> CollisionMap::filled(int32_t width, int32_t height) {
    auto map = std::make_unique<CollisionMap>(width, height);
    // A map without columns has no bits to set, however many rows it has.
    if (map->wordsPerRow_ == 0) return map;
    for (int32_t y = 0; y < map->rows_; ++y) map->setRun(y, 0, map->width_);
    return map;
}

std::unique_ptr<CollisionMap> CollisionMap::fromPixels(const uint32_t *argb, int32_t width, int32_t height,
                                                       int32_t pitch) {
    auto map = std::make_unique<CollisionMap>(width, height);
    if (!argb) return map;
    for (int32_t y = 0; y < map->rows_; ++y) {
        // pitch counts pixels, not bytes, between the starts of rows.
        const uint32_t *line = argb + size_t(y) * size_t(pitch);
        uint32_t *words = map->bits_.data() + size_t(y) * size_t(map->wordsPerRow_);
        for (int32_t x = 0; x < map->width_; ++x)
            if ((line[x] >> 24) != 0) words[x >> 5] |= 0x80000000u >> (x & 31);
    }
    return map;
}

std::unique_ptr<CollisionMap> CollisionMap::fromFrame(SpriteFrame &frame) {
    if (!frame.sensibleSize() || !frame.ensurePixels()) return nullptr;
    auto map = std::make_unique<CollisionMap>(frame.width, frame.height);
    const PixelBlock &block = *frame.pixelBlock;
    // Only rows present in both the block and the map are filled; any others stay clear.
    int32_t lines = std::min(block.height(), map->rows_);
    for (int32_t y = 0; y < lines; ++y)
        for (const SegmentEntry &segment : block.segments(y))
            map->setRun(y, segment.startX(), segment.endX() - segment.startX() + 1);
    // The pixels that ensurePixels provided are released once their segments are in the map.
    frame.releasePixels();
    return map;
}

bool CollisionMap::solid(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= rows_) return false;
    return (row(y)[size_t(x >> 5)] & (0x80000000u >> (x & 31))) != 0;
}

void CollisionMap::setRun(int32_t y, int32_t x, int32_t count) {
    if (y < 0 || y >= rows_) return;
    int32_t begin = std::max(x, 0);
    // The run is clipped to the row; for example, x = -3 with count = 10 sets columns 0 to 6.
    int32_t end = int32_t(std::min<int64_t>(int64_t(x) + count, width_));
    uint32_t *words = bits_.data() + size_t(y) * size_t(wordsPerRow_);
    for (int32_t column = begin; column < end;) {
        int32_t bit = column & 31;
        int32_t take = std::min(32 - bit, end - column);
        // `take` bits starting `bit` from the top of the word; never a shift by 32.
        uint32_t mask = take == 32 ? 0xFFFFFFFFu : ((1u << take) - 1u) << (32 - bit - take);
        words[column >> 5] |= mask;
        column += take;
    }
}

int64_t CollisionMap::countWords(int32_t y, int32_t firstWord, int32_t lastWord) const {
    if (y < 0 || y >= rows_) return 0;
    firstWord = std::max(firstWord, 0);
    // Word indices are clamped to the row, so a range reaching past either end counts only the
    // part that overlaps.
    lastWord = std::min(lastWord, wordsPerRow_ - 1);
    std::span<const uint32_t> words = row(y);
    int64_t count = 0;
    for (int32_t w = firstWord; w <= lastWord; ++w) count += std::popcount(words[size_t(w)]);
    return count;
}

CollisionMapPtr buildFrameCollisionMap(SpriteFrame &frame) {
    // The returned pointer carries its own deleter; a frame with an unusable size or no pixels
    // gives an empty pointer.
    return CollisionMapPtr(CollisionMap::fromFrame(frame).release(), [](CollisionMap *map) { delete map; });
}

}  // namespace tessary
