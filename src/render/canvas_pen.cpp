#include "render/canvas_pen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "render/canvas_resource.h"

namespace tessary {

namespace {

struct Offset {
    int8_t dx, dy;
};

// Each layer of the pen shape continues the walk of the one before; a layer is stamped when the
// pen is at least `minimumSize` (layer 1 whenever the size is not exactly 1).
struct Layer {
    int32_t minimumSize;
    std::array<Offset, 11> offsets;
    int32_t count;
};

constexpr std::array<Layer, 5> kLayers{{
    {2, {{{1, 0}, {1, 1}, {0, 1}}}, 3},
    {3, {{{2, 1}, {2, 2}, {2, 3}, {1, 3}, {0, 3}}}, 5},
    {4, {{{3, 3}, {3, 4}, {3, 5}, {3, 6}, {2, 6}, {1, 6}, {0, 6}}}, 7},
    {8, {{{4, 6}, {4, 7}, {4, 8}, {4, 9}, {4, 10}, {3, 10}, {2, 10}, {1, 10}, {0, 10}}}, 9},
    {13, {{{5, 10}, {5, 11}, {5, 12}, {5, 13}, {5, 14}, {5, 15}, {4, 15}, {3, 15}, {2, 15}, {1, 15}, {0, 15}}}, 11},
}};

int32_t clampChannel(int32_t value) { return std::clamp(value, 0, 255); }

uint32_t alphaFor(double transparency) {
    if (!(transparency > 0)) transparency = 0;  // NaN too
    if (transparency > 1) transparency = 1;
    return uint32_t(255 - transparency * 255);
}

uint32_t colorOf(int32_t red, int32_t green, int32_t blue, double transparency) {
    return alphaFor(transparency) << 24 | uint32_t(clampChannel(red)) << 16 | uint32_t(clampChannel(green)) << 8 |
           uint32_t(clampChannel(blue));
}

enum Outcode : int { Below = 1, Above = 2, Right = 4, Left = 8 };

int outcode(int64_t x, int64_t y, int64_t width, int64_t height) {
    int code = 0;
    if (y > height) code |= Below;
    if (y < 0) code |= Above;
    if (x > width) code |= Right;
    if (x < 0) code |= Left;
    return code;
}

// The products of 33-bit differences need more than 64 bits.
int64_t interpolate(int64_t from, int64_t run, int64_t rise, int64_t across) {
    return from + int64_t(__int128(run) * rise / across);
}

}  // namespace

void setPen(CanvasPen &pen, int32_t red, int32_t green, int32_t blue, double transparency, int32_t size) {
    pen.color = colorOf(red, green, blue, transparency);
    pen.size = std::clamp(size, 1, 15);
}

void movePen(CanvasPen &pen, int32_t x, int32_t y) {
    pen.x = x;
    pen.y = y;
}

void stampPen(CanvasResource &canvas, const CanvasPen &pen, int64_t x, int64_t y) {
    CanvasPixels &pixels = canvas.pixels();
    if (!pixels.inside(x, y)) return;
    pixels.set(int32_t(x), int32_t(y), pen.color);
    if (pen.size == 1) return;
    for (const Layer &layer : kLayers) {
        if (layer.minimumSize > 2 && pen.size < layer.minimumSize) return;
        for (int32_t i = 0; i < layer.count; ++i) {
            const int64_t px = x + layer.offsets[size_t(i)].dx, py = y + layer.offsets[size_t(i)].dy;
            if (!pixels.inside(px, py)) return;
            pixels.set(int32_t(px), int32_t(py), pen.color);
        }
    }
}

ClippedLine clipLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t width, int64_t height) {
    int code0 = outcode(x0, y0, width, height), code1 = outcode(x1, y1, width, height);
    // Every pass puts one end on an edge; truncation can leave it just outside another, so a
    // line that will not settle in a few passes is treated as outside.
    for (int pass = 0; pass < 16 && (code0 | code1); ++pass) {
        if (code0 & code1) return {};
        const int code = code0 ? code0 : code1;
        int64_t x, y;
        if (code & Below) {
            y = height;
            x = interpolate(x0, height - y0, x1 - x0, y1 - y0);
        } else if (code & Above) {
            y = 0;
            x = interpolate(x0, -y0, x1 - x0, y1 - y0);
        } else {
            x = (code & Right) ? width : 0;
            y = interpolate(y0, x - x0, y1 - y0, x1 - x0);
        }
        if (code == code0) {
            x0 = x, y0 = y;
            code0 = outcode(x0, y0, width, height);
        } else {
            x1 = x, y1 = y;
            code1 = outcode(x1, y1, width, height);
        }
    }
    if (code0 | code1) return {};
    return ClippedLine{true, x0, y0, x1, y1};
}

void lineTo(CanvasResource &canvas, CanvasPen &pen, int32_t x, int32_t y) {
    const CanvasPixels &pixels = canvas.pixels();
    const ClippedLine line = clipLine(x, y, pen.x, pen.y, pixels.width(), pixels.height());
    // A canvas without rows or columns takes no point, however long its other side: nothing is walked.
    if (line.visible && pixels.width() > 0 && pixels.height() > 0) {
        const int64_t dx = line.x1 - line.x0, dy = line.y1 - line.y0;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
        const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
        const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
        const int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
        int64_t px = line.x0, py = line.y0;
        int64_t error = 2 * minor - major;
        // One stamp per point along the major axis: at most the clipped extent plus one.
        for (int64_t step = 0; step <= major; ++step) {
            stampPen(canvas, pen, px, py);
            if (step == major) break;
            (xMajor ? px : py) += majorStep;
            if (error >= 0) {
                (xMajor ? py : px) += minorStep;
                error -= 2 * major;
            }
            error += 2 * minor;
        }
    }
    movePen(pen, x, y);
    canvas.canvasChanged();
}

void putPixel(CanvasResource &canvas, const CanvasPen &pen, int32_t x, int32_t y) {
    stampPen(canvas, pen, x, y);
    canvas.canvasChanged();
}

void eraseCanvas(CanvasResource &canvas, int32_t red, int32_t green, int32_t blue, double transparency) {
    canvas.pixels().fill(colorOf(red, green, blue, transparency));
    canvas.canvasChanged();
}

void saveCanvas(CanvasResource &canvas) { canvas.pixels().save(); }

void restoreCanvas(CanvasResource &canvas) {
    (void)canvas.pixels().restore();
    canvas.canvasChanged();
}

}  // namespace tessary
