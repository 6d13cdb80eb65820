/*
 * Keeps each node's local position and colour and derives its screen position and colour from its
 * parent's. Setters compare before changing and invalidate only on a change, which queues the node
 * with its tree. The tree, as a friend, uses the private child functions to insert, detach and
 * reorder owned children by depth and to spread its pointer through a subtree. Name and id changes
 * are unindexed and reindexed so the tree's lookups stay current.
 */
#include "render/tree_node.h"

#include <algorithm>

#include "render/image_tree.h"

namespace tessary {

namespace {

// 1048575 * 2048 = 2147481600, just under INT32_MAX, so every clamped fixed value fits 32 bits.
constexpr int64_t kMaxFixed = int64_t(TreeNode::kMaxCoordinate) * TreeNode::kFixedOne;

int32_t toFixed(int32_t pixels) {
    // Example: 3 pixels become 6144; 2000000 is first clamped to 1048575 and becomes 2147481600.
    return std::clamp(pixels, -TreeNode::kMaxCoordinate, TreeNode::kMaxCoordinate) * TreeNode::kFixedOne;
}

// A child far out inside a far-out parent stays on the grid instead of overflowing.
int32_t addFixed(int32_t a, int32_t b) { return int32_t(std::clamp(int64_t(a) + b, -kMaxFixed, kMaxFixed)); }

}  // namespace

TreeNode::TreeNode() = default;

// Children go first, deepest first, as their vector is destroyed.
TreeNode::~TreeNode() {
    // A node still queued is taken off the tree's queue, so the queue keeps no pointer to it once
    // it is freed.
    if (tree_ && queuedAt_ >= 0) tree_->dequeue(this);
}

void TreeNode::invalidate() {
    invalid_ = true;
    if (tree_) tree_->enqueue(this);
}

void TreeNode::setColorTransform(const ColorTransform &color) {
    const ColorTransform &c = localColor_;
    bool same = c.redMultiplier == color.redMultiplier && c.greenMultiplier == color.greenMultiplier &&
                c.blueMultiplier == color.blueMultiplier && c.redAdder == color.redAdder &&
                c.greenAdder == color.greenAdder && c.blueAdder == color.blueAdder && c.alpha == color.alpha;
    // Equal transforms, compared field by field, change nothing and queue nothing.
    if (same) return;
    localColor_ = color;
    invalidate();
}

bool TreeNode::hitTest(int32_t, int32_t, uint32_t, std::vector<ImageNode *> *) { return false; }

void TreeNode::setVisible(int32_t value) {
    if (value == visible_) return;
    visible_ = value;
    invalidate();
}

std::unique_ptr<TreeNode> TreeNode::clone() const { return std::make_unique<TreeNode>(); }

// Without a parent the screen place is the local one; otherwise positions add the parent's screen
// values, and the local colour is composed with the parent's screen colour only when that colour
// is not the identity.
TreeNode::ScreenPlace TreeNode::placeFromParent() const {
    ScreenPlace place{localX_, localY_, localColor_};
    if (parent_) {
        place.x = addFixed(place.x, parent_->screenX_);
        place.y = addFixed(place.y, parent_->screenY_);
        if (!parent_->screenColor_.identity) place.color = ColorTransform::compose(parent_->screenColor_, localColor_);
    }
    return place;
}

// Reads the parent's screen values as they stand, so a parent must be recomputed before its
// children.
void TreeNode::recompute() {
    ScreenPlace place = placeFromParent();
    screenX_ = place.x;
    screenY_ = place.y;
    screenColor_ = place.color;
}

bool TreeNode::screenPlaceCurrent() const {
    ScreenPlace place = placeFromParent();
    return place.x == screenX_ && place.y == screenY_ && place.color == screenColor_;
}

void TreeNode::addedToTree() {
    recompute();
    invalidate();
}

void TreeNode::setPosition(int32_t x, int32_t y) {
    int32_t fx = toFixed(x), fy = toFixed(y);
    // Compared after clamping, so two far-out positions that clamp alike leave the node unchanged.
    if (fx == localX_ && fy == localY_) return;
    localX_ = fx;
    localY_ = fy;
    invalidate();
}

void TreeNode::setDepth(int32_t z) {
    if (z == depth_) return;
    depth_ = z;
    invalidate();
    // Moves the node within its parent's child list so drawing order keeps following depth.
    repositionAmongSiblings();
}

void TreeNode::setName(const RtString &name) {
    // Unindexed under the old name before it changes, so the tree drops the old key.
    if (tree_) tree_->unindexName(this);
    name_ = name;
    if (tree_) tree_->indexName(this);
}

void TreeNode::setId(int32_t id) {
    if (tree_) tree_->unindexId(this);
    id_ = id;
    if (tree_) tree_->indexId(this);
}

bool TreeNode::visibleWithAncestors() const {
    for (const TreeNode *n = this; n; n = n->parent_)
        if (n->visible_ == 0) return false;
    return true;
}

bool TreeNode::isAncestorOf(const TreeNode *node) const {
    // Starts at the node's parent, so a node is not its own ancestor; null gives false.
    for (const TreeNode *n = node ? node->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

// Before the first child that is deeper, so a newcomer goes after every sibling of equal depth.
void TreeNode::insertChildByDepth(std::unique_ptr<TreeNode> child) {
    auto at = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<TreeNode> &c) { return c->depth_ > child->depth_; });
    child->parent_ = this;
    children_.insert(at, std::move(child));
}

std::unique_ptr<TreeNode> TreeNode::detachChild(TreeNode *child) {
    auto at = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<TreeNode> &c) { return c.get() == child; });
    if (at == children_.end()) return nullptr;
    std::unique_ptr<TreeNode> owned = std::move(*at);
    children_.erase(at);
    owned->parent_ = nullptr;
    return owned;
}

size_t TreeNode::indexInParent() const {
    const auto &siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    // Gives the list's size when not found; parent_ must be set.
    return siblings.size();
}

// Raised past shallower siblings it lands beneath equals; lowered past deeper ones it lands on top of equals.
void TreeNode::repositionAmongSiblings() {
    if (!parent_) return;
    auto &siblings = parent_->children_;
    size_t i = indexInParent();
    const int32_t z = depth_;
    // Example: depth set to 5 at the front of 5, 2, 5, 7: taken out, it moves past the 2 and stops
    // at the equal 5, giving 2, 5, 5, 7 with itself before the other 5.
    if (i + 1 < siblings.size() && siblings[i + 1]->depth_ < z) {
        std::unique_ptr<TreeNode> self = std::move(siblings[i]);
        siblings.erase(siblings.begin() + ptrdiff_t(i));
        size_t j = i;
        while (j < siblings.size() && siblings[j]->depth_ < z) ++j;
        siblings.insert(siblings.begin() + ptrdiff_t(j), std::move(self));
        i = j;
    }
    if (i > 0 && siblings[i - 1]->depth_ > z) {
        std::unique_ptr<TreeNode> self = std::move(siblings[i]);
        siblings.erase(siblings.begin() + ptrdiff_t(i));
        size_t j = i;
        while (j > 0 && siblings[j - 1]->depth_ > z) --j;
        siblings.insert(siblings.begin() + ptrdiff_t(j), std::move(self));
    }
}

void TreeNode::setTreeOfSubtree(ImageTree *tree) {
    tree_ = tree;
    for (auto &child : children_) child->setTreeOfSubtree(tree);
}

}  // namespace tessary
