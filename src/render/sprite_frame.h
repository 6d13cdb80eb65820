#pragma once
// One picture of a sprite action: hot-spot offsets, size, step, and its run-length pixels, held
// in memory or (deferred frames) read from the archive stream for each use.

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>

#include "render/pixel_block.h"
#include "render/rect.h"

namespace tessary {

class CollisionMap;
using CollisionMapPtr = std::unique_ptr<CollisionMap, void (*)(CollisionMap *)>;

// What reading a pixel block gave: pixels, none (size 0), a block refused as corrupt or not
// allocatable (the frame goes without pixels), or a stream that ended inside the record.
enum class BlockLoad { Loaded, Empty, Rejected, Truncated };

class SpriteFrame {
public:
    static constexpr uint8_t kFlagSharedLines = 2;
    static constexpr uint8_t kFlagDeferred = 4;
    // Larger frames are refused as corrupt: segment columns are 13 bits wide anyway.
    static constexpr int32_t kMaxSide = 8192;

    SpriteFrame() = default;
    SpriteFrame(SpriteFrame &&) noexcept = default;
    SpriteFrame &operator=(SpriteFrame &&) noexcept = default;

    bool deferred() const { return (flags & kFlagDeferred) != 0; }
    // Width and height within 0 ... kMaxSide; any other frame has no pixels.
    bool sensibleSize() const { return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide; }
    // The frame's rectangle when its hot spot is at (x, y).
    Rect rect(int32_t x, int32_t y) const;

    // Makes the pixels available: true at once when loaded; a deferred frame reads its block from
    // the archive stream (restoring the stream's position). False when there are no pixels.
    bool ensurePixels();
    // Frees a deferred frame's block after a use; does nothing for other frames.
    void releasePixels();
    // Loads a block (size, stored size, bytes) from the stream's current position; any earlier
    // block is dropped. Leaves the stream after the record unless it was truncated.
    BlockLoad loadPixelBlock(SDL_RWops *stream);

    // The frame's collision mask, built by the installed builder on first request and kept.
    CollisionMap *collisionMap();

    uint8_t flags = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stepX = 0;
    int32_t stepY = 0;
    std::unique_ptr<PixelBlock> pixelBlock;
    uint32_t archivePosition = 0;
    // The archive's open stream a deferred frame reads from; null when it has none.
    SDL_RWops *archiveStream = nullptr;
    CollisionMapPtr collisionMapCache{nullptr, nullptr};
};

// How a frame's mask is made (it may load a deferred frame's pixels): buildFrameCollisionMap of
// render/collision_map.h unless another builder is installed.
using FrameMapBuilder = CollisionMapPtr (*)(SpriteFrame &frame);
void setFrameMapBuilder(FrameMapBuilder builder);

}  // namespace tessary
