/*
 * Shows a CanvasResource as an image node. The node registers with the canvas when constructed and
 * unregisters when destroyed, so the canvas can invalidate or detach it. recompute turns the
 * canvas size and screen position into inclusive bounds. draw blits the rows that fall inside the
 * bounds, the clip and the paint area. hitTest checks a point against the bounds and that pixel's
 * alpha. Resizing goes through the canvas, which then invalidates every node showing it.
 */
#include "render/canvas_node.h"

#include <algorithm>

#include "render/canvas_resource.h"
#include "render/paint_info.h"

namespace tessary {

namespace {

// Screen positions plus sizes are summed in 64 bits; clamping keeps a far-off node's bounds at the
// int32 limits instead of letting them wrap.
int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

CanvasNode::CanvasNode(CanvasResource *canvas, Actor *owner) : canvas_(canvas) {
    setOwner(owner);
    if (canvas_) canvas_->addNode(this);
}

CanvasNode::~CanvasNode() {
    if (canvas_) canvas_->removeNode(this);
}

Resource *CanvasNode::resource() const { return canvas_; }

// The clone shows the same canvas, and registers itself with it, but has no owner.
std::unique_ptr<TreeNode> CanvasNode::clone() const { return std::make_unique<CanvasNode>(canvas_, nullptr); }

void CanvasNode::recompute() {
    ImageNode::recompute();
    // A canvas with no columns or no rows has nothing to draw or hit, so the bounds are empty.
    if (!canvas_ || canvas_->pixels().width() < 1 || canvas_->pixels().height() < 1) {
        bounds_ = Rect::emptyRect();
        return;
    }
    const int64_t x = screenX(), y = screenY();
    // Bounds are inclusive: a 20 x 10 canvas at (5, 5) covers (5, 5) to (24, 14).
    bounds_ = Rect{saturate(x), saturate(y), saturate(x + canvas_->pixels().width() - 1),
                   saturate(y + canvas_->pixels().height() - 1)};
}

void CanvasNode::draw(const PaintInfo &paint, const Rect &clip) {
    if (visible() != 1 || !canvas_ || !paint.canDraw() || !bounds_.intersects(clip)) return;
    // The canvas may have been resized since the bounds were computed: its own size bounds the rows.
    const CanvasPixels &pixels = canvas_->pixels();
    const int64_t x = screenX(), y = screenY();
    const Rect current{saturate(x), saturate(y), saturate(x + pixels.width() - 1), saturate(y + pixels.height() - 1)};
    const Rect area = bounds_.intersection(current).intersection(clip).intersection(paint.bounds());
    if (area.empty()) return;
    Blitter blit = paint.blitterFor(screenColor(), pixels.alpha());
    if (!blit) return;
    const int64_t bpp = paint.bytesPerPixel;
    const int32_t count = area.x1 - area.x0 + 1;
    for (int32_t row = area.y0; row <= area.y1; ++row) {
        uint8_t *target = paint.pixels + int64_t(row) * paint.pitch + int64_t(area.x0) * bpp;
        const uint32_t *source =
            &pixels.data()[size_t(row - current.y0) * size_t(pixels.width()) + size_t(area.x0 - current.x0)];
        if (!pixels.alpha()) {
            // Without the alpha flag, each row goes out in a single blit call.
            blit(paint, target, reinterpret_cast<const uint8_t *>(source), 4, count, screenColor());
            continue;
        }
        // Untouched pixels of a fresh canvas (alpha 1) stay unpainted: they are there to be hit
        // and collided with, not seen.
        for (int32_t start = 0; start < count;) {
            while (start < count && (source[start] >> 24) <= CanvasPixels::kUnpaintedAlpha) ++start;
            // Each pass skips a run of unpainted pixels, then blits the painted run that follows;
            // for example, alphas 1, 1, 200, 200, 0 blit only the two middle pixels.
            int32_t end = start;
            while (end < count && (source[end] >> 24) > CanvasPixels::kUnpaintedAlpha) ++end;
            if (end > start)
                blit(paint, target + int64_t(start) * bpp, reinterpret_cast<const uint8_t *>(source + start), 4,
                     end - start, screenColor());
            start = end;
        }
    }
}

bool CanvasNode::hitTest(int32_t x, int32_t y, uint32_t, std::vector<ImageNode *> *hits) {
    if (!canvas_ || !hitTestable() || !visibleWithAncestors() || screenColor().alpha == 0) return false;
    if (!bounds_.contains(x, y)) return false;
    const CanvasPixels &pixels = canvas_->pixels();
    const int64_t lx = int64_t(x) - screenX(), ly = int64_t(y) - screenY();
    if (!pixels.inside(lx, ly)) return false;
    // With the alpha flag, only an alpha of exactly 0 misses, so kFresh pixels (alpha 1) are hit
    // even though draw skips them.
    if (pixels.alpha() && (pixels.at(int32_t(lx), int32_t(ly)) >> 24) == 0) return false;
    if (hits) hits->push_back(this);
    return true;
}

void CanvasNode::resize(int32_t width, int32_t height) {
    if (canvas_) canvas_->resize(width, height);
}

void CanvasNode::setPositionAndSize(int32_t x, int32_t y, int32_t width, int32_t height) {
    setPosition(x, y);
    // Position first, then the canvas resize, which invalidates every node showing the canvas.
    resize(width, height);
}

}  // namespace tessary
