#include "render/kept_frame_drawing.h"

#include <algorithm>
#include <cstring>

#include "render/paint_info.h"
#include "render/pixel_block.h"
#include "render/screen_copy.h"
#include "render/span_kernels.h"

namespace tessary {

namespace {

using namespace kernels;

// Copies n bytes (an even count of at least 2) with fixed-size moves, overlapping at the end
// rather than looping over the last bytes; long runs go to memcpy.
inline void copyRun(uint8_t *d, const uint8_t *s, size_t n) {
    if (n <= 16) {
        if (n >= 8) {
            uint64_t a, b;
            std::memcpy(&a, s, 8);
            std::memcpy(&b, s + n - 8, 8);
            std::memcpy(d, &a, 8);
            std::memcpy(d + n - 8, &b, 8);
        } else if (n >= 4) {
            uint32_t a, b;
            std::memcpy(&a, s, 4);
            std::memcpy(&b, s + n - 4, 4);
            std::memcpy(d, &a, 4);
            std::memcpy(d + n - 4, &b, 4);
        } else {
            uint16_t a;
            std::memcpy(&a, s, 2);
            std::memcpy(d, &a, 2);
        }
        return;
    }
    if (n > 2048) {
        std::memcpy(d, s, n);
        return;
    }
    struct Block16 {
        uint8_t bytes[16];
    };
    Block16 last;
    std::memcpy(&last, s + n - 16, 16);
    for (size_t i = 0; i + 16 < n; i += 16) {
        Block16 b;
        std::memcpy(&b, s + i, 16);
        std::memcpy(d + i, &b, 16);
    }
    std::memcpy(d + n - 16, &last, 16);
}

// Partly transparent stored pixels (alpha 1...254) blended into the usual 32-bit layout.
inline void blendUsual32(uint8_t *t, const uint8_t *s, int32_t count) {
    for (; count > 0; --count, t += 4, s += 4) {
        const uint32_t v = load32(s), d = load32(t), a = v >> 24, k = 255 - a;
        const uint32_t redBlue = ((d & 0xFF00FF) * k + (v & 0xFF00FF) * a) >> 8 & 0xFF00FF;
        const uint32_t green = ((d & 0xFF00) * k + (v & 0xFF00) * a) >> 8 & 0xFF00;
        store32(t, redBlue | green);
    }
}

template <int ScreenBytes, bool Usual>
struct Screen {
    const PaintInfo &paint;
    Blitter pixelAlpha;

    void blend(uint8_t *t, const uint8_t *s, int32_t count) const {
        if constexpr (Usual)
            blendUsual32(t, s, count);
        else
            pixelAlpha(paint, t, s, 4, count, ColorTransform{});
    }
};

// The runs of a screen-format copy, each header followed by its pixels.
template <int ScreenBytes, bool Usual, bool ClipColumns>
void drawCopy(const Screen<ScreenBytes, Usual> &screen, const ScreenCopy &copy, const Rect &area, const Rect &visible,
              int32_t lastRow) {
    const PaintInfo &paint = screen.paint;
    const int32_t left = visible.x0 - area.x0, right = visible.x1 - area.x0;
    uint8_t *line = paint.pixels + int64_t(visible.y0) * paint.pitch + int64_t(area.x0) * ScreenBytes;
    for (int32_t row = visible.y0; row <= lastRow; ++row, line += paint.pitch) {
        const uint8_t *p = copy.lineBegin(row - area.y0), *end = copy.lineEnd(row - area.y0);
        while (p < end) {
            uint32_t header;
            std::memcpy(&header, p, 4);
            p += 4;
            int32_t start = ScreenCopy::startOf(header), count = ScreenCopy::countOf(header);
            const bool blended = (header & ScreenCopy::kBlendRun) != 0;
            const int32_t sourceBytes = blended ? 4 : ScreenBytes;
            const uint8_t *source = p;
            p += int64_t(count) * sourceBytes;
            if constexpr (ClipColumns) {
                if (start + count - 1 < left) continue;
                if (start > right) break;
                int32_t skip = std::max(0, left - start);
                count = std::min(start + count - 1, right) - start - skip + 1;
                start += skip;
                source += int64_t(skip) * sourceBytes;
            }
            uint8_t *target = line + int64_t(start) * ScreenBytes;
            if (blended)
                screen.blend(target, source, count);
            else
                copyRun(target, source, size_t(count) * ScreenBytes);
        }
    }
}

// A block whose segments are all opaque and stored in the screen's own format.
template <int ScreenBytes, bool ClipColumns>
void drawStored(const PaintInfo &paint, const PixelBlock &block, const Rect &area, const Rect &visible,
                int32_t lastRow) {
    const int32_t left = visible.x0 - area.x0, right = visible.x1 - area.x0;
    uint8_t *line = paint.pixels + int64_t(visible.y0) * paint.pitch + int64_t(area.x0) * ScreenBytes;
    for (int32_t row = visible.y0; row <= lastRow; ++row, line += paint.pitch) {
        for (const SegmentEntry &segment : block.segments(row - area.y0)) {
            int32_t start = segment.startX(), count = segment.pixelCount();
            const uint8_t *source = block.pixels(segment);
            if constexpr (ClipColumns) {
                if (segment.endX() < left) continue;
                if (start > right) break;
                int32_t skip = std::max(0, left - start);
                count = std::min(segment.endX(), right) - start - skip + 1;
                start += skip;
                source += int64_t(skip) * ScreenBytes;
            }
            copyRun(line + int64_t(start) * ScreenBytes, source, size_t(count) * ScreenBytes);
        }
    }
}

const ScreenForm &screenFormFor(const PixelBlock &block, const PaintInfo &paint) {
    std::unique_ptr<ScreenForm> &form = block.screenForm();
    const ScreenFormatKey key = screenFormatKeyOf(paint);
    if (!form || form->format != key) {
        form = std::make_unique<ScreenForm>();
        form->format = key;
        form->storedIsScreen = ScreenCopy::storedIsScreenFormat(block, paint);
        if (!form->storedIsScreen) form->copy = ScreenCopy::make(block, paint);
    }
    return *form;
}

template <int ScreenBytes, bool Usual>
void drawWith(const PaintInfo &paint, const ScreenForm &form, const PixelBlock &block, const Rect &area,
              const Rect &visible, int32_t lastRow) {
    const bool clipColumns = visible.x0 != area.x0 || visible.x1 != area.x1;
    if (form.storedIsScreen) {
        if (clipColumns)
            drawStored<ScreenBytes, true>(paint, block, area, visible, lastRow);
        else
            drawStored<ScreenBytes, false>(paint, block, area, visible, lastRow);
        return;
    }
    const Screen<ScreenBytes, Usual> screen{paint, paint.blitter(BlitPixelAlpha)};
    if (clipColumns)
        drawCopy<ScreenBytes, Usual, true>(screen, *form.copy, area, visible, lastRow);
    else
        drawCopy<ScreenBytes, Usual, false>(screen, *form.copy, area, visible, lastRow);
}

}  // namespace

bool keptDrawingFits(const PaintInfo &paint) {
    return !paint.memoryTarget && (paint.bytesPerPixel == 2 || paint.bytesPerPixel == 4);
}

void drawKeptFrame(const PaintInfo &paint, const PixelBlock &block, const Rect &area, const Rect &visible) {
    const ScreenForm &form = screenFormFor(block, paint);
    // The block's own height bounds the lines, should the frame's size have been changed since.
    const int32_t lastRow = std::min(visible.y1, area.y0 + block.height() - 1);
    if (paint.bytesPerPixel == 2) {
        drawWith<2, false>(paint, form, block, area, visible, lastRow);
    } else {
        const bool usual = paint.redShift == 16 && paint.greenShift == 8 && paint.blueShift == 0;
        if (usual)
            drawWith<4, true>(paint, form, block, area, visible, lastRow);
        else
            drawWith<4, false>(paint, form, block, area, visible, lastRow);
    }
}

}  // namespace tessary
