/*
 * Computes a region node's bounds and tests points against them. recompute takes either the tree's
 * window rectangle or a box built from the node's screen position and its size. setSize and
 * setWholeArea invalidate the node only on a real change, so an unchanged call costs nothing.
 * hitTest reads the bounds in one of three ways: a plain box test, the owner's shape test, or a
 * band along the border.
 */
#include "render/region_node.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "render/image_tree.h"

namespace tessary {

namespace {
// Keeps the far edge inside int32 instead of wrapping: x = 2147483000 with width 1000 gives x1 =
// INT32_MAX.
int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void RegionNode::recompute() {
    ImageNode::recompute();
    if (wholeArea_) {
        // With no tree there is no window, so the bounds are empty and no point hits them.
        bounds_ = tree() ? tree()->windowRect() : Rect::emptyRect();
        return;
    }
    int32_t x = screenX(), y = screenY();
    bounds_ = Rect{x, y, saturate(int64_t(x) + width_ - 1), saturate(int64_t(y) + height_ - 1)};
}

void RegionNode::setSize(int32_t width, int32_t height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    invalidate();
}

void RegionNode::setWholeArea(bool on) {
    if (on == wholeArea_) return;
    wholeArea_ = on;
    invalidate();
}

std::unique_ptr<TreeNode> RegionNode::clone() const {
    auto copy = std::make_unique<RegionNode>(width_, height_);
    copy->wholeArea_ = wholeArea_;
    copy->outline_ = outline_;
    copy->tolerance_ = tolerance_;
    return copy;
}

bool RegionNode::hitTest(int32_t x, int32_t y, uint32_t, std::vector<ImageNode *> *hits) {
    if (!hitTestable() || !visibleWithAncestors() || screenColor().alpha == 0) return false;
    const Rect &b = bounds();
    bool hit;
    if (!outline_) {
        hit = b.contains(x, y);
    } else if (shapeTest_) {
        hit = shapeTest_(x, y);
    } else {
        // A point hits the top or bottom band when it is within the tolerance of that row and
        // inside the box's columns. With y0 = 10 and tolerance 2, rows 8 to 12 count.
        bool nearRow = (std::abs(int64_t(y) - b.y0) <= tolerance_ || std::abs(int64_t(y) - b.y1) <= tolerance_) &&
                       x >= b.x0 && x <= b.x1;
        bool nearColumn = (std::abs(int64_t(x) - b.x0) <= tolerance_ || std::abs(int64_t(x) - b.x1) <= tolerance_) &&
                          y >= b.y0 && y <= b.y1;
        hit = nearRow || nearColumn;
    }
    if (hit && hits) hits->push_back(this);
    return hit;
}

}  // namespace tessary
