#pragma once
// Converting a point between window coordinates and a node's own; a null pointer leaves both alone.

#include <cstdint>

#include "render/tree_node.h"

namespace tessary {

inline void screenToNode(const TreeNode &node, int32_t *x, int32_t *y) {
    if (!x || !y) return;
    *x = node.screenToNodeX(*x);
    *y = node.screenToNodeY(*y);
}

inline void nodeToScreen(const TreeNode &node, int32_t *x, int32_t *y) {
    if (!x || !y) return;
    *x = node.nodeToScreenX(*x);
    *y = node.nodeToScreenY(*y);
}

}  // namespace tessary
