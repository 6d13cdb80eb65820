#pragma once
// Drawing on a canvas with a pen: colour, size 1 to 15 and position; lines clipped to the canvas
// and stamped point by point, single pixels, clearing, and one saved copy of the picture.

#include <cstdint>

namespace tessary {

class CanvasResource;

struct CanvasPen {
    uint32_t color = 0;  // 0xAARRGGBB
    int32_t size = 0;    // 0 until the first setpen
    int32_t x = 0;
    int32_t y = 0;
};

// Channels clamped to 0...255, transparency to 0...1 (NaN counts as 0), size to 1...15.
void setPen(CanvasPen &pen, int32_t red, int32_t green, int32_t blue, double transparency, int32_t size);
void movePen(CanvasPen &pen, int32_t x, int32_t y);
// Draws from (x, y) to the pen position, then moves the pen there.
void lineTo(CanvasResource &canvas, CanvasPen &pen, int32_t x, int32_t y);
void putPixel(CanvasResource &canvas, const CanvasPen &pen, int32_t x, int32_t y);
void eraseCanvas(CanvasResource &canvas, int32_t red, int32_t green, int32_t blue, double transparency);
void saveCanvas(CanvasResource &canvas);
void restoreCanvas(CanvasResource &canvas);

// The pen shape: pixels written from (x, y), stopping at the first that leaves the canvas.
void stampPen(CanvasResource &canvas, const CanvasPen &pen, int64_t x, int64_t y);

struct ClippedLine {
    bool visible = false;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The line clipped to 0 <= x <= width, 0 <= y <= height.
ClippedLine clipLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t width, int64_t height);

}  // namespace tessary
