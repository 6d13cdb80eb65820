#pragma once
// Where the world root must stand so that the view's top-left corner shows at the screen's top-left.

#include <cstdint>

namespace tessary {

class TreeNode;

struct ScrollPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// The view's position in the world root's frame, in whole pixels; the world root then goes to
// (-x, -y). Both nodes recompute their transforms first. A view placed directly under the world
// root uses its own position; otherwise its screen position is taken into the root's fixed-point
// frame and rounded to the nearest whole pixel within 1/32.
ScrollPosition viewScrollPosition(TreeNode &view, TreeNode &axis, bool viewParentIsAxis);

}  // namespace tessary
