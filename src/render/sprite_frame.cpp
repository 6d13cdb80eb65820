#include "render/sprite_frame.h"

#include <algorithm>
#include <new>

#include "data/decompress.h"
#include "data/embedded_file.h"
#include "data/stream.h"
#include "render/collision_map.h"

namespace tessary {

namespace {
FrameMapBuilder &frameMapBuilder() {
    static FrameMapBuilder builder = buildFrameCollisionMap;
    return builder;
}
}  // namespace

void setFrameMapBuilder(FrameMapBuilder builder) { frameMapBuilder() = builder; }

Rect SpriteFrame::rect(int32_t x, int32_t y) const {
    // Offsets and sizes come from game data: the corners are saturated, never overflowed.
    auto saturate = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    int64_t x0 = int64_t(x) + offsetX, y0 = int64_t(y) + offsetY;
    return Rect{saturate(x0), saturate(y0), saturate(x0 + width - 1), saturate(y0 + height - 1)};
}

BlockLoad SpriteFrame::loadPixelBlock(SDL_RWops *stream) {
    uint8_t header[8];
    if (readBytes(stream, header, 8) != 8) return BlockLoad::Truncated;
    uint32_t size = u32At(header);
    uint32_t storedSize = u32At(header + 4);
    pixelBlock.reset();
    if (size == 0) return BlockLoad::Empty;
    // A block larger than sorted, disjoint segments can fill is corrupt: refuse it before allocating.
    uint64_t largest = uint64_t(height) * (sizeof(LineEntry) + uint64_t(width) * (sizeof(SegmentEntry) + 4));
    bool sane = sensibleSize() && height > 0 && size <= largest && storedSize <= size;
    if (!sane) {
        // Step over the stored bytes so the records after this one still read.
        if (storedSize > INT32_MAX || SDL_RWseek(stream, int(storedSize), RW_SEEK_CUR) < 0) return BlockLoad::Truncated;
        return BlockLoad::Rejected;
    }
    std::unique_ptr<uint8_t[]> stored(new (std::nothrow) uint8_t[storedSize]);
    if (!stored) return BlockLoad::Rejected;
    if (readBytes(stream, stored.get(), storedSize) != storedSize) return BlockLoad::Truncated;
    std::unique_ptr<uint8_t[]> bytes;
    if (storedSize == size) {
        bytes = std::move(stored);
    } else {
        bytes.reset(new (std::nothrow) uint8_t[size]);
        // Frames are always NRV2B, whatever the game's format version.
        if (!bytes || !decompressBlock(stored.get(), storedSize, bytes.get(), size, false)) return BlockLoad::Rejected;
    }
    pixelBlock = PixelBlock::adopt(std::move(bytes), size, width, height);
    return pixelBlock ? BlockLoad::Loaded : BlockLoad::Rejected;
}

bool SpriteFrame::ensurePixels() {
    if (pixelBlock) return true;
    if (!deferred() || !archiveStream) return false;
    // The archive stream is the container stream the audio thread reads embedded music from.
    auto lock = lockContainerStream();
    int back = SDL_RWtell(archiveStream);
    if (back < 0) return false;
    bool loaded = SDL_RWseek(archiveStream, int(archivePosition), RW_SEEK_SET) >= 0 &&
                  loadPixelBlock(archiveStream) == BlockLoad::Loaded;
    SDL_RWseek(archiveStream, back, RW_SEEK_SET);
    return loaded;
}

void SpriteFrame::releasePixels() {
    if (deferred()) pixelBlock.reset();
}

CollisionMap *SpriteFrame::collisionMap() {
    if (!collisionMapCache && frameMapBuilder()) collisionMapCache = frameMapBuilder()(*this);
    return collisionMapCache.get();
}

}  // namespace tessary
