#pragma once
// A kept frame's pixels converted once into the screen's pixel format, so that drawing it with
// unchanged colours is a plain copy of each opaque run. Partly transparent pixels stay in their
// stored 4-byte form and are blended as they are drawn; fully transparent ones are left out.
// Made on the first such draw and kept with the pixel block until the screen's format changes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tessary {

class PaintInfo;
class PixelBlock;

// What a copy's pixels depend on: the target's pixel size and channel layout.
struct ScreenFormatKey {
    int32_t bytesPerPixel = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    bool operator==(const ScreenFormatKey &) const = default;
};
ScreenFormatKey screenFormatKeyOf(const PaintInfo &paint);

class ScreenCopy {
public:
    // A run header: first column, pixel count, and whether the pixels are stored 4-byte pixels to blend.
    static constexpr uint32_t kBlendRun = 1u << 31;
    static constexpr int32_t startOf(uint32_t header) { return int32_t(header & 0x1FFF); }
    static constexpr int32_t countOf(uint32_t header) { return int32_t((header >> 13) & 0x3FFF); }
    static constexpr uint32_t header(int32_t start, int32_t count, bool blend) {
        return uint32_t(start) | uint32_t(count) << 13 | (blend ? kBlendRun : 0);
    }

    // The copy of `block` for `paint`'s format (which has 2 or 4 bytes per pixel).
    static std::unique_ptr<ScreenCopy> make(const PixelBlock &block, const PaintInfo &paint);
    // True when every run of the block is opaque and already stored in the screen's format: the
    // block itself is then drawn as the copy would be, and no copy is kept.
    static bool storedIsScreenFormat(const PixelBlock &block, const PaintInfo &paint);

    const ScreenFormatKey &format() const { return format_; }
    // Line `y`'s runs: each a 4-byte header followed by its pixels.
    const uint8_t *lineBegin(int32_t y) const { return data_.data() + lineOffsets_[size_t(y)]; }
    const uint8_t *lineEnd(int32_t y) const { return data_.data() + lineOffsets_[size_t(y) + 1]; }
    // The same as raw parts, for loops that keep them in registers.
    const uint8_t *data() const { return data_.data(); }
    const uint32_t *lineOffsets() const { return lineOffsets_.data(); }
    size_t bytes() const { return data_.size() + lineOffsets_.size() * sizeof(uint32_t) + sizeof(*this); }

private:
    ScreenFormatKey format_;
    std::vector<uint32_t> lineOffsets_;  // height + 1 entries
    std::vector<uint8_t> data_;
};

// What a block keeps for the screen format it was last drawn into with unchanged colours.
struct ScreenForm {
    ScreenFormatKey format;
    bool storedIsScreen = false;       // the stored block serves as it is
    std::unique_ptr<ScreenCopy> copy;  // otherwise the converted copy
};

// The memory a block's screen-format copy takes (0 when it has none).
size_t screenCopyBytes(const PixelBlock &block);

}  // namespace tessary
