/*
 * The base picture node draws and resizes nothing; it only reports its area to the tree's dirty
 * list.
 */
#include "render/image_node.h"

#include "render/image_tree.h"

namespace tessary {

void ImageNode::draw(const PaintInfo &, const Rect &) {}

void ImageNode::recompute() { TreeNode::recompute(); }

void ImageNode::resize(int32_t, int32_t) {}

void ImageNode::setPositionAndSize(int32_t, int32_t, int32_t, int32_t) {}

void ImageNode::flush() {
    bool visible = visibleWithAncestors();
    // The tree's walk calls this before and after recompute, so both old and new bounds are
    // dirtied; a node hidden throughout adds nothing.
    if (!onScreen_ && !visible) return;
    if (tree()) tree()->addDirty(bounds());
    onScreen_ = visible;
}

void ImageNode::removedFromTree() {
    if (onScreen_ && tree()) tree()->addDirty(bounds());
}

}  // namespace tessary
