#include "render/image_tree.h"

#include "render/dirty_rect_list.h"
#include "render/image_node.h"

namespace tessary {

ImageTree::ImageTree() {
    top_ = std::make_unique<TreeNode>();
    top_->setTreeOfSubtree(this);
    top_->subtreeBounds_ = kInitialRootBounds;
    auto main = std::make_unique<TreeNode>();
    main->subtreeBounds_ = kInitialRootBounds;
    main_ = main.get();
    main->setTreeOfSubtree(this);
    top_->insertChildByDepth(std::move(main));
}

// Nodes are destroyed with the roots; the indexes must not outlive them.
ImageTree::~ImageTree() {
    byName_.clear();
    byId_.clear();
}

void ImageTree::setScreen(DirtyRectList *dirty, const Rect &window) {
    dirty_ = dirty;
    window_ = window;
}

void ImageTree::addDirty(const Rect &r) {
    if (dirty_) dirty_->add(r);
}

TreeNode *ImageTree::addNode(TreeNode *parent, std::unique_ptr<TreeNode> node) {
    if (!node || node->tree() || node->parent()) return nullptr;
    if (!parent) parent = main_;
    if (!inThisTree(parent)) return nullptr;
    TreeNode *added = node.get();
    parent->insertChildByDepth(std::move(node));
    added->setTreeOfSubtree(this);
    added->invalidate();
    indexId(added);
    indexName(added);
    added->addedToTree();
    return added;
}

void ImageTree::removeNode(TreeNode *node) {
    if (!inThisTree(node) || node == top_.get() || node == main_ || !node->parent()) return;
    while (!node->children().empty()) removeNode(node->children().front().get());
    std::unique_ptr<TreeNode> owned = node->parent()->detachChild(node);
    node->removedFromTree();
    unindexId(node);
    unindexName(node);
    node->setTreeOfSubtree(nullptr);
}

bool ImageTree::changeParent(TreeNode *newParent, TreeNode *node) {
    if (!newParent || !node || !inThisTree(newParent) || !inThisTree(node)) return false;
    if (node->parent() == newParent || !node->parent() || newParent == node || node->isAncestorOf(newParent))
        return false;
    std::unique_ptr<TreeNode> owned = node->parent()->detachChild(node);
    newParent->insertChildByDepth(std::move(owned));
    unindexId(node);
    indexId(node);
    unindexName(node);
    indexName(node);
    addDirty(window_);
    return true;
}

TreeNode *ImageTree::findByName(const RtString &name) const {
    TreeNode **found = byName_.find(name);
    return found ? *found : nullptr;
}

TreeNode *ImageTree::findByName(const char *name) const {
    TreeNode **found = byName_.find(name);
    return found ? *found : nullptr;
}

TreeNode *ImageTree::findById(int32_t id) const {
    TreeNode **found = byId_.find(id);
    return found ? *found : nullptr;
}

// The index keeps the latest node registered under a name; dropping any node of that name drops it.
void ImageTree::indexName(TreeNode *node) {
    if (!node->name().empty()) byName_.insert(node->name(), node);
}

void ImageTree::unindexName(TreeNode *node) {
    if (!node->name().empty()) byName_.erase(node->name());
}

void ImageTree::indexId(TreeNode *node) {
    if (node->id() >= 0) byId_.insert(node->id(), node);
}

void ImageTree::unindexId(TreeNode *node) {
    if (node->id() >= 0) byId_.erase(node->id());
}

void ImageTree::walk() {
    nodeCount_ = 0;
    visit(top_.get(), top_->invalid());
}

// Every node is visited; only changed nodes (and everything under them) are recomputed and dirty
// their old and new areas.
void ImageTree::visit(TreeNode *node, bool force) {
    ++nodeCount_;
    if (force || node->invalid_) {
        node->flush();
        node->recompute();
        node->flush();
        force = true;
    }
    Rect subtree = node->bounds_;
    for (auto &child : node->children_) {
        visit(child.get(), force);
        subtree = subtree.united(child->subtreeBounds_);
    }
    node->subtreeBounds_ = subtree;
    node->invalid_ = false;
}

void ImageTree::drawArea(const PaintInfo &paint, const Rect &area) const {
    if (top_->visible() != 0 && top_->subtreeBounds().intersects(area))
        drawNode(top_.get(), paint, area, area.contains(top_->subtreeBounds()));
}

// Called only for nodes that are visible together with their ancestors. Inside a subtree that lies
// wholly within the area every node meets it, so no more tests are made there.
void ImageTree::drawNode(const TreeNode *node, const PaintInfo &paint, const Rect &area, bool inside) const {
    if (inside ? !node->bounds().empty() : node->bounds().intersects(area)) {
        if (ImageNode *image = const_cast<TreeNode *>(node)->asImage()) image->draw(paint, area);
    }
    for (const auto &child : node->children()) {
        if (child->visible() == 0) continue;
        if (inside)
            drawNode(child.get(), paint, area, true);
        else if (child->subtreeBounds().intersects(area))
            drawNode(child.get(), paint, area, area.contains(child->subtreeBounds()));
    }
}

}  // namespace tessary
