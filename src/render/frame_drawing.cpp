#include "render/paint_info.h"

#include <algorithm>

#include "render/kept_frame_drawing.h"
#include "render/sprite_frame.h"

namespace tessary {

void drawFrame(const PaintInfo &paint, SpriteFrame &frame, int32_t x, int32_t y, const ColorTransform &transform,
               const Rect &clip) {
    if (!paint.canDraw() || !frame.sensibleSize()) return;
    Rect area = frame.rect(x, y);
    // The clip never reaches outside the target, whatever the caller passes.
    Rect visible = area.intersection(clip).intersection(paint.bounds());
    if (visible.empty() || !frame.ensurePixels()) return;
    const PixelBlock &block = *frame.pixelBlock;
    // Kept frames drawn with unchanged colours take the screen's own format once and copy from it.
    if (transform.identity && !frame.deferred() && keptDrawingFits(paint)) {
        drawKeptFrame(paint, block, area, visible);
        return;
    }
    Blitter plain = paint.blitterFor(transform, false);
    Blitter blended = paint.blitterFor(transform, true);
    const int32_t left = visible.x0 - area.x0, right = visible.x1 - area.x0;
    const int64_t bpp = paint.bytesPerPixel;
    // The block's own height bounds the lines, should the frame's size have been changed since.
    const int32_t lastRow = std::min(visible.y1, area.y0 + block.height() - 1);
    for (int32_t row = visible.y0; row <= lastRow; ++row) {
        uint8_t *line = paint.pixels + int64_t(row) * paint.pitch;
        for (const SegmentEntry &segment : block.segments(row - area.y0)) {
            if (segment.endX() < left) continue;
            if (segment.startX() > right) break;
            int32_t skip = segment.startX() < left ? left - segment.startX() : 0;
            int32_t count = (segment.endX() < right ? segment.endX() : right) - segment.startX() - skip + 1;
            int32_t column = area.x0 + segment.startX() + skip;
            Blitter blit = segment.blend() ? blended : plain;
            blit(paint, line + column * bpp, block.pixels(segment) + int64_t(skip) * segment.bytesPerPixel(),
                 segment.bytesPerPixel(), count, transform);
        }
    }
    frame.releasePixels();
}

}  // namespace tessary
