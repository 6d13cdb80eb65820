#include "render/screen_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "render/paint_info.h"
#include "render/pixel_block.h"

namespace tessary {

namespace {

bool usualLayout(const PaintInfo &paint) {
    return paint.bytesPerPixel == 4 && paint.redShift == 16 && paint.greenShift == 8 && paint.blueShift == 0 &&
           !paint.memoryTarget;
}

// Appends runs to a copy's bytes, converting pixels with the target's own blitters, so that the
// copy holds exactly what drawing the stored pixels would have written.
class RunWriter {
public:
    RunWriter(std::vector<uint8_t> &data, const PaintInfo &paint) : data_(data), paint_(paint) {}

    // Pixels whose result does not depend on what is under them, converted by `blit`.
    void opaque(int32_t column, const uint8_t *pixels, int sourceBytes, int32_t count, Blitter blit) {
        open(column, count, false);
        size_t at = grow(size_t(count) * size_t(paint_.bytesPerPixel));
        blit(paint_, data_.data() + at, pixels, sourceBytes, count, ColorTransform{});
    }
    // Partly transparent 4-byte pixels, kept as stored for blending.
    void translucent(int32_t column, const uint8_t *pixels, int32_t count) {
        open(column, count, true);
        size_t at = grow(size_t(count) * 4);
        std::copy(pixels, pixels + size_t(count) * 4, data_.data() + at);
    }
    void endLine() { headerAt_ = kNone; }

private:
    static constexpr size_t kNone = SIZE_MAX;

    // Continues the open run when the new pixels extend it, else starts a run.
    void open(int32_t column, int32_t count, bool blend) {
        if (headerAt_ != kNone && blend == blend_ && column == runEnd_) {
            uint32_t h;
            std::memcpy(&h, data_.data() + headerAt_, 4);
            h = ScreenCopy::header(ScreenCopy::startOf(h), ScreenCopy::countOf(h) + count, blend);
            std::memcpy(data_.data() + headerAt_, &h, 4);
        } else {
            headerAt_ = grow(4);
            uint32_t h = ScreenCopy::header(column, count, blend);
            std::memcpy(data_.data() + headerAt_, &h, 4);
            blend_ = blend;
        }
        runEnd_ = column + count;
    }
    size_t grow(size_t n) {
        size_t at = data_.size();
        data_.resize(at + n);
        return at;
    }

    std::vector<uint8_t> &data_;
    const PaintInfo &paint_;
    size_t headerAt_ = kNone;
    bool blend_ = false;
    int32_t runEnd_ = 0;
};

// A blended 4-byte segment: opaque pixels become screen pixels, transparent ones are left out,
// the rest stay as stored.
void splitBlendSegment(RunWriter &writer, const SegmentEntry &segment, const uint8_t *pixels, Blitter alphaBlit) {
    enum Kind { Transparent, Translucent, Opaque };
    auto kindAt = [pixels](int32_t i) {
        const uint8_t alpha = pixels[size_t(i) * 4 + 3];
        return alpha == 0 ? Transparent : alpha == 255 ? Opaque : Translucent;
    };
    const int32_t n = segment.pixelCount();
    for (int32_t i = 0; i < n;) {
        const Kind kind = kindAt(i);
        int32_t j = i + 1;
        while (j < n && kindAt(j) == kind) ++j;
        const int32_t column = segment.startX() + i;
        if (kind == Opaque)
            writer.opaque(column, pixels + size_t(i) * 4, 4, j - i, alphaBlit);
        else if (kind == Translucent)
            writer.translucent(column, pixels + size_t(i) * 4, j - i);
        i = j;
    }
}

}  // namespace

ScreenFormatKey screenFormatKeyOf(const PaintInfo &paint) {
    return ScreenFormatKey{paint.bytesPerPixel, paint.redMask, paint.greenMask, paint.blueMask};
}

bool ScreenCopy::storedIsScreenFormat(const PixelBlock &block, const PaintInfo &paint) {
    const int screenBytes = paint.bytesPerPixel;
    if (screenBytes != 2 && !usualLayout(paint)) return false;
    for (int32_t y = 0; y < block.height(); ++y)
        for (const SegmentEntry &segment : block.segments(y))
            if (segment.blend() || segment.bytesPerPixel() != screenBytes) return false;
    return true;
}

std::unique_ptr<ScreenCopy> ScreenCopy::make(const PixelBlock &block, const PaintInfo &paint) {
    auto copy = std::make_unique<ScreenCopy>();
    copy->format_ = screenFormatKeyOf(paint);
    const Blitter copyBlit = paint.blitter(BlitCopy), alphaBlit = paint.blitter(BlitPixelAlpha);
    RunWriter writer(copy->data_, paint);
    copy->lineOffsets_.reserve(size_t(block.height()) + 1);
    for (int32_t y = 0; y < block.height(); ++y) {
        copy->lineOffsets_.push_back(uint32_t(copy->data_.size()));
        for (const SegmentEntry &segment : block.segments(y)) {
            const uint8_t *pixels = block.pixels(segment);
            if (!segment.blend())
                writer.opaque(segment.startX(), pixels, segment.bytesPerPixel(), segment.pixelCount(), copyBlit);
            else if (segment.bytesPerPixel() != 4)  // no alpha of their own: drawn as they are
                writer.opaque(segment.startX(), pixels, segment.bytesPerPixel(), segment.pixelCount(), alphaBlit);
            else
                splitBlendSegment(writer, segment, pixels, alphaBlit);
        }
        writer.endLine();
    }
    copy->lineOffsets_.push_back(uint32_t(copy->data_.size()));
    copy->data_.shrink_to_fit();
    return copy;
}

size_t screenCopyBytes(const PixelBlock &block) {
    const auto &form = block.screenForm();
    return form && form->copy ? form->copy->bytes() : 0;
}

}  // namespace tessary
