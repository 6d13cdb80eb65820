#include "shell/view_scroll.h"

#include "render/tree_node.h"

namespace tessary {

namespace {

// (v + 64) >> 11 on a fixed-point value: floors, like the arithmetic shift it stands for.
int32_t toWholePixels(int64_t fixedValue) {
    int64_t shifted = (fixedValue + 64) >> TreeNode::kFixedShift;
    return int32_t(shifted);
}

}  // namespace

ScrollPosition viewScrollPosition(TreeNode &view, TreeNode &axis, bool viewParentIsAxis) {
    view.recompute();
    if (viewParentIsAxis) return ScrollPosition{view.localX(), view.localY()};
    axis.recompute();
    int64_t x = int64_t(view.screenX()) * TreeNode::kFixedOne - axis.screenXFixed();
    int64_t y = int64_t(view.screenY()) * TreeNode::kFixedOne - axis.screenYFixed();
    return ScrollPosition{toWholePixels(x), toWholePixels(y)};
}

}  // namespace tessary
