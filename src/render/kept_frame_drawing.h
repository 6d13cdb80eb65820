#pragma once
// Drawing a kept frame with unchanged colours into a 16- or 32-bit screen: opaque runs are copied
// from the screen-format copy (or from the stored block when that already is in the screen's
// format), one loop per pixel size, with the per-run clipping only when columns are clipped.

#include "render/rect.h"

namespace tessary {

class PaintInfo;
class PixelBlock;

// Whether a frame drawn with unchanged colours into `paint` can take this way.
bool keptDrawingFits(const PaintInfo &paint);

// Draws the rows and columns of `visible` (inside `area`, the frame's rectangle on the target).
void drawKeptFrame(const PaintInfo &paint, const PixelBlock &block, const Rect &area, const Rect &visible);

}  // namespace tessary
