#pragma once
// The tree of every picture in the window: a top root with the main root under it, indexes by
// node id and name, z-ordered insertion, the per-frame walk that finds what changed, and the
// back-to-front drawing of the tree into one dirty rectangle.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/keyed_table.h"
#include "data/rt_string.h"
#include "render/rect.h"
#include "render/tree_node.h"

namespace tessary {

class DirtyRectList;
class PaintInfo;

class ImageTree {
public:
    // Until the first walk the roots claim the whole coordinate range.
    static constexpr Rect kInitialRootBounds{-1048575, -1048575, 1048575, 1048575};

    ImageTree();
    ~ImageTree();
    ImageTree(const ImageTree &) = delete;
    ImageTree &operator=(const ImageTree &) = delete;

    // The list changes are recorded in and the window area (tiling and whole-area regions use it).
    void setScreen(DirtyRectList *dirty, const Rect &window);
    DirtyRectList *dirtyList() const { return dirty_; }
    const Rect &windowRect() const { return window_; }
    // Adds r to the dirty list, if there is one.
    void addDirty(const Rect &r);

    TreeNode *topRoot() const { return top_.get(); }
    TreeNode *mainRoot() const { return main_; }

    // Inserts by depth under `parent` (the main root when null) and takes ownership. Returns the
    // node, or null when the node or the parent cannot take part (parent not in this tree).
    TreeNode *addNode(TreeNode *parent, std::unique_ptr<TreeNode> node);
    template <typename T>
    T *add(TreeNode *parent, std::unique_ptr<T> node) {
        return static_cast<T *>(addNode(parent, std::unique_ptr<TreeNode>(node.release())));
    }
    // Removes and destroys the node with its subtree. The roots cannot be removed.
    void removeNode(TreeNode *node);
    bool changeParent(TreeNode *newParent, TreeNode *node);

    TreeNode *findByName(const RtString &name) const;
    TreeNode *findByName(const char *name) const;
    TreeNode *findById(int32_t id) const;

    // Recomputes changed nodes and records the screen areas they leave and enter.
    void walk();
    // The same recomputation for the nodes changed since the last walk or refresh only, without
    // visiting the rest of the tree: ancestors of a changed subtree are widened to hold it, never
    // narrowed, until the next walk. Nodes whose subtree bounds change are appended to `changed`.
    void refreshChanged(std::vector<TreeNode *> *changed = nullptr);
    // Queue upkeep for TreeNode: invalidated nodes wait here for the next refresh.
    void enqueue(TreeNode *node);
    void dequeue(TreeNode *node);
    // The nodes the last walk visited (the whole tree).
    int32_t nodeCount() const { return nodeCount_; }
    // Draws every visible node that meets `area`, back to front, clipped to it.
    void drawArea(const PaintInfo &paint, const Rect &area) const;

    // Index upkeep for nodes whose name or id changes.
    void indexName(TreeNode *node);
    void unindexName(TreeNode *node);
    void indexId(TreeNode *node);
    void unindexId(TreeNode *node);

private:
    void visit(TreeNode *node, bool force, std::vector<TreeNode *> *changed);
    void clearQueue();
    void drawNode(const TreeNode *node, const PaintInfo &paint, const Rect &area, bool inside) const;
    bool inThisTree(const TreeNode *node) const { return node && node->tree() == this; }

    // Declared before the nodes so that it outlives them.
    std::vector<TreeNode *> queue_;
    std::unique_ptr<TreeNode> top_;
    TreeNode *main_ = nullptr;
    mutable KeyedTable<RtString, TreeNode *> byName_;
    mutable KeyedTable<int32_t, TreeNode *> byId_;
    DirtyRectList *dirty_ = nullptr;
    Rect window_ = Rect::emptyRect();
    int32_t nodeCount_ = 0;
};

}  // namespace tessary
