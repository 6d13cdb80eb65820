/*
 * Validates a block held as one byte array: a table of line entries, then each line's segment
 * table, then the pixel bytes, laid out back to back. adopt walks this layout once, turning counts
 * into byte offsets stored in the entries. It returns null when any part runs past size or breaks
 * the segment rules.
 */
#include "render/pixel_block.h"

#include "render/screen_copy.h"
#include "render/sprite_frame.h"

namespace tessary {

PixelBlock::PixelBlock(std::unique_ptr<uint8_t[]> bytes, uint32_t size, int32_t height)
    : bytes_(std::move(bytes)), size_(size), height_(height) {}

PixelBlock::~PixelBlock() = default;

std::unique_ptr<PixelBlock> PixelBlock::adopt(std::unique_ptr<uint8_t[]> bytes, uint32_t size, int32_t width,
                                              int32_t height) {
    if (!bytes || width < 0 || height <= 0 || width > SpriteFrame::kMaxSide || height > SpriteFrame::kMaxSide)
        return nullptr;
    // The byte array implicitly holds the entry objects; the buffer from new[] is suitably aligned.
    auto *lines = reinterpret_cast<LineEntry *>(bytes.get());
    // Offsets are kept in 64 bits so the sums cannot wrap before the size test. For example, 3
    // lines put the first segment table at 3 * sizeof(LineEntry).
    uint64_t p = uint64_t(height) * sizeof(LineEntry);
    if (p > size) return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        uint64_t tableBytes = uint64_t(lines[y].segmentCount) * sizeof(SegmentEntry);
        if (p + tableBytes > size) return nullptr;
        lines[y].segments = uint32_t(p);
        p += tableBytes;
    }
    // Pixel data starts only after every segment table, so pixels are placed in a second pass.
    for (int32_t y = 0; y < height; ++y) {
        auto *segments = reinterpret_cast<SegmentEntry *>(bytes.get() + lines[y].segments);
        int32_t previousEnd = -1;
        for (uint32_t i = 0; i < lines[y].segmentCount; ++i) {
            SegmentEntry &s = segments[i];
            int bpp = s.bytesPerPixel();
            if (bpp < 2 || bpp > 4) return nullptr;
            // Drawing and hit tests rely on sorted, disjoint segments inside the frame.
            if (s.startX() > s.endX() || s.startX() <= previousEnd || s.endX() >= width) return nullptr;
            previousEnd = s.endX();
            uint64_t pixelBytes = uint64_t(s.pixelCount()) * uint32_t(bpp);
            if (p + pixelBytes > size) return nullptr;
            s.pixels = uint32_t(p);
            p += pixelBytes;
        }
    }
    return std::unique_ptr<PixelBlock>(new PixelBlock(std::move(bytes), size, height));
}

}  // namespace tessary
