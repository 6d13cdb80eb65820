#pragma once
// The run-length pixels of one frame: a line table, a segment table and the segment pixels, in one
// buffer laid out exactly as stored. The stored 32-bit pointer placeholders hold byte offsets into
// the buffer once the block is checked, since host pointers do not fit in them.

#include <cstdint>
#include <memory>
#include <span>

namespace tessary {

struct LineEntry {
    uint16_t reserved;
    uint16_t segmentCount;
    uint32_t segments;  // byte offset of the line's first SegmentEntry
};

struct SegmentEntry {
    uint32_t pixels;  // byte offset of the segment's first pixel
    uint32_t word;    // end x, start x, blend bit and bytes per pixel

    static constexpr uint32_t kBlendBit = 1u << 26;
    int32_t endX() const { return int32_t(word & 0x1FFF); }
    int32_t startX() const { return int32_t((word >> 13) & 0x1FFF); }
    bool blend() const { return (word & kBlendBit) != 0; }
    int bytesPerPixel() const { return int(word >> 29); }
    int32_t pixelCount() const { return endX() - startX() + 1; }

    static uint32_t makeWord(int32_t startX, int32_t endX, bool blend, int bytesPerPixel) {
        return uint32_t(endX & 0x1FFF) | uint32_t(startX & 0x1FFF) << 13 | (blend ? kBlendBit : 0) |
               uint32_t(bytesPerPixel) << 29;
    }
};

static_assert(sizeof(LineEntry) == 8 && sizeof(SegmentEntry) == 8);

struct ScreenForm;

class PixelBlock {
public:
    // Checks the expanded bytes of a block against the frame's size and resolves its offsets.
    // Null when they do not form a sound block: tables or pixels that do not fit `size` exactly,
    // a segment past the frame's width or out of order, a pixel size other than 2, 3 or 4.
    static std::unique_ptr<PixelBlock> adopt(std::unique_ptr<uint8_t[]> bytes, uint32_t size, int32_t width,
                                             int32_t height);
    ~PixelBlock();

    int32_t height() const { return height_; }
    uint32_t size() const { return size_; }
    const uint8_t *data() const { return bytes_.get(); }

    std::span<const SegmentEntry> segments(int32_t line) const {
        const LineEntry &entry = lines()[line];
        return {reinterpret_cast<const SegmentEntry *>(bytes_.get() + entry.segments), entry.segmentCount};
    }
    const uint8_t *pixels(const SegmentEntry &segment) const { return bytes_.get() + segment.pixels; }
    const LineEntry *lines() const { return reinterpret_cast<const LineEntry *>(bytes_.get()); }

    // The block as the screen takes it (screen_copy.h): made by the first draw with unchanged
    // colours, remade when the screen's format changes, and gone with the block.
    std::unique_ptr<ScreenForm> &screenForm() const { return screenForm_; }

private:
    PixelBlock(std::unique_ptr<uint8_t[]> bytes, uint32_t size, int32_t height);

    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t size_;
    int32_t height_;
    mutable std::unique_ptr<ScreenForm> screenForm_;
};

}  // namespace tessary
