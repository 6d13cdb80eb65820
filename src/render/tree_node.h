#pragma once
// The base of every node of the image tree: place among its siblings, depth, visibility, position
// on a 1/2048 fixed-point grid, colour transform, and the bounds a walk computes.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/block_pool.h"
#include "data/rt_string.h"
#include "render/color_transform.h"
#include "render/rect.h"

namespace tessary {

class Actor;
class ImageTree;
class ImageNode;
class SpriteNode;
class CanvasNode;
class TextBoxNode;

class TreeNode {
public:
    static constexpr int32_t kFixedShift = 11;
    static constexpr int32_t kFixedOne = 1 << kFixedShift;
    // Whole-pixel positions are kept within this range so that fixed-point values fit 32 bits.
    static constexpr int32_t kMaxCoordinate = 1048575;

    TreeNode();
    virtual ~TreeNode();
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;
    // Every kind of node, through the virtual destructor, frees with its own size.
    static void *operator new(std::size_t size) { return block_pool::allocate(size); }
    static void operator delete(void *memory, std::size_t size) { block_pool::release(memory, size); }

    virtual void setColorTransform(const ColorTransform &color);
    virtual ImageNode *asImage() { return nullptr; }
    virtual SpriteNode *asSprite() { return nullptr; }
    virtual CanvasNode *asCanvas() { return nullptr; }
    virtual TextBoxNode *asTextBox() { return nullptr; }
    // Point hit test in window pixels; a hit appends the node to `hits` when given.
    virtual bool hitTest(int32_t x, int32_t y, uint32_t flags, std::vector<ImageNode *> *hits);
    virtual void setVisible(int32_t value);
    // A new node of the same kind showing the same picture; placement, colour and name are not copied.
    virtual std::unique_ptr<TreeNode> clone() const;
    // Adds the areas the node covers on screen to the dirty list (nodes with pictures).
    virtual void flush() {}
    // Screen position and colour from the parent; subclasses add their bounds.
    virtual void recompute();
    virtual void addedToTree();
    virtual void removedFromTree() {}

    // Whole pixels; no effect when unchanged.
    void setPosition(int32_t x, int32_t y);
    void setDepth(int32_t z);
    void setName(const RtString &name);
    void setId(int32_t id);
    // Marks the node for recomputation and queues it for the tree's next refresh of changed nodes.
    void invalidate();
    void setHitTestable(bool on) { hitTestable_ = on; }
    void setOwner(Actor *owner) { owner_ = owner; }

    int32_t screenToNodeX(int32_t x) const { return x - screenX(); }
    int32_t screenToNodeY(int32_t y) const { return y - screenY(); }
    int32_t nodeToScreenX(int32_t x) const { return screenX() + x; }
    int32_t nodeToScreenY(int32_t y) const { return screenY() + y; }

    // Positions in whole pixels (the fixed-point value shifted right, rounding towards minus infinity).
    int32_t localX() const { return localX_ >> kFixedShift; }
    int32_t localY() const { return localY_ >> kFixedShift; }
    int32_t screenX() const { return screenX_ >> kFixedShift; }
    int32_t screenY() const { return screenY_ >> kFixedShift; }
    int32_t localXFixed() const { return localX_; }
    int32_t localYFixed() const { return localY_; }
    int32_t screenXFixed() const { return screenX_; }
    int32_t screenYFixed() const { return screenY_; }

    int32_t depth() const { return depth_; }
    int32_t visible() const { return visible_; }
    // The node and every ancestor have a non-zero visible value.
    bool visibleWithAncestors() const;
    bool hitTestable() const { return hitTestable_; }
    bool invalid() const { return invalid_; }
    // Whether the screen position and colour are what recomputing would make them.
    bool screenPlaceCurrent() const;
    const RtString &name() const { return name_; }
    int32_t id() const { return id_; }
    Actor *owner() const { return owner_; }
    const ColorTransform &localColor() const { return localColor_; }
    const ColorTransform &screenColor() const { return screenColor_; }
    const Rect &bounds() const { return bounds_; }
    const Rect &subtreeBounds() const { return subtreeBounds_; }

    TreeNode *parent() const { return parent_; }
    ImageTree *tree() const { return tree_; }
    // Children in drawing order: first drawn first, so later ones cover earlier ones.
    const std::vector<std::unique_ptr<TreeNode>> &children() const { return children_; }
    bool isAncestorOf(const TreeNode *node) const;

protected:
    Rect bounds_ = Rect::emptyRect();

private:
    friend class ImageTree;

    // Child list handling used by the tree; ownership moves with the node.
    void insertChildByDepth(std::unique_ptr<TreeNode> child);
    std::unique_ptr<TreeNode> detachChild(TreeNode *child);
    size_t indexInParent() const;
    void repositionAmongSiblings();
    void setTreeOfSubtree(ImageTree *tree);
    // Where recomputing puts the node on screen, and its screen colour.
    struct ScreenPlace {
        int32_t x, y;
        ColorTransform color;
    };
    ScreenPlace placeFromParent() const;

    // What the walk and the collision tests read of every node lies in its first two cache lines.
    Rect subtreeBounds_ = Rect::emptyRect();
    std::vector<std::unique_ptr<TreeNode>> children_;
    TreeNode *parent_ = nullptr;
    ImageTree *tree_ = nullptr;
    Actor *owner_ = nullptr;
    bool hitTestable_ = true;
    bool invalid_ = true;
    int32_t visible_ = 1;
    int32_t localX_ = 0;
    int32_t localY_ = 0;
    int32_t screenX_ = 0;
    int32_t screenY_ = 0;
    ColorTransform screenColor_{};
    ColorTransform localColor_{};
    // Index in the tree's queue of changed nodes, or -1.
    int64_t queuedAt_ = -1;
    int32_t depth_ = 0;
    RtString name_;
    int32_t id_ = -1;
};

}  // namespace tessary
