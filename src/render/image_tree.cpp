#include "render/image_tree.h"

#include "render/dirty_rect_list.h"
#include "render/image_node.h"

namespace tessary {

namespace {

constexpr size_t kVisitAhead = 4;

// The lines a walk reads of a node (its bounds, children, flags and screen place).
void prefetchNode(const TreeNode *node) {
    __builtin_prefetch(node);
    __builtin_prefetch(reinterpret_cast<const char *>(node) + 64);
}

}  // namespace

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
    clearQueue();
}

void ImageTree::enqueue(TreeNode *node) {
    if (node->queuedAt_ >= 0) return;
    node->queuedAt_ = int64_t(queue_.size());
    queue_.push_back(node);
}

// A node leaving the tree leaves a hole, so that removing many nodes stays cheap.
void ImageTree::dequeue(TreeNode *node) {
    if (node->queuedAt_ < 0) return;
    queue_[size_t(node->queuedAt_)] = nullptr;
    node->queuedAt_ = -1;
}

void ImageTree::clearQueue() {
    for (TreeNode *node : queue_)
        if (node) node->queuedAt_ = -1;
    queue_.clear();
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
    dequeue(node);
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
    visit(top_.get(), top_->invalid(), nullptr);
    clearQueue();
}

void ImageTree::refreshChanged(std::vector<TreeNode *> *changed) {
    const int32_t walked = nodeCount_;
    // Recomputing may queue more nodes; the index loop takes them too.
    for (size_t i = 0; i < queue_.size(); ++i) {
        TreeNode *node = queue_[i];
        if (!node) continue;
        node->queuedAt_ = -1;
        if (!node->invalid_) continue;  // already recomputed with an ancestor
        // Start at the highest changed ancestor: its children take their screen place from it.
        TreeNode *start = node;
        while (start->parent_ && start->parent_->invalid_) start = start->parent_;
        visit(start, false, changed);
        for (TreeNode *p = start->parent_; p; p = p->parent_) {
            Rect widened = p->subtreeBounds_.united(start->subtreeBounds_);
            if (widened == p->subtreeBounds_) break;
            p->subtreeBounds_ = widened;
            if (changed) changed->push_back(p);
        }
    }
    queue_.clear();
    nodeCount_ = walked;
}

// Every node is visited; only changed nodes (and everything under them) are recomputed and dirty
// their old and new areas.
void ImageTree::visit(TreeNode *node, bool force, std::vector<TreeNode *> *changed) {
    ++nodeCount_;
    if (force || node->invalid_) {
        node->flush();
        node->recompute();
        node->flush();
        force = true;
    }
    Rect subtree = node->bounds_;
    const auto &children = node->children_;
    for (size_t i = 0; i < children.size(); ++i) {
        // Nodes lie apart in memory: asking for a few siblings ahead hides most of the wait for each.
        if (i + kVisitAhead < children.size()) prefetchNode(children[i + kVisitAhead].get());
        visit(children[i].get(), force, changed);
        subtree = subtree.united(children[i]->subtreeBounds_);
    }
    if (changed && subtree != node->subtreeBounds_) changed->push_back(node);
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
