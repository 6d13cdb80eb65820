/*
 * Answers hit and collision queries over the image tree. Point and area queries walk subtrees from
 * the last child to the first, prune by subtree bounds, and stop at the first hit unless
 * kCollectAllHits is set. Every pair test goes through overlapCount, which orders the two nodes
 * left to right. It then counts the overlap area, whole mask words or shared mask bits, depending
 * on which nodes collide by box. The child, subtree and gradient queries are built on that count.
 */
#include "render/collision_query.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "data/resource.h"
#include "render/collision_map.h"
#include "render/image_node.h"
#include "render/image_tree.h"
#include "render/sprite_node.h"

namespace tessary {

namespace {

// The last child is tried first and the node itself after its children. A true return unwinds
// every caller at once, which happens on the first hit when kCollectAllHits is clear.
bool visitPoint(TreeNode *node, int32_t x, int32_t y, uint32_t flags, std::vector<ImageNode *> &hits) {
    if (!node->subtreeBounds().contains(x, y)) return false;
    const auto &children = node->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (visitPoint(child->get(), x, y, flags, hits)) return true;
    if (node->asImage() && node->hitTest(x, y, flags, &hits)) return (flags & kCollectAllHits) == 0;
    return false;
}

bool visitArea(TreeNode *node, const Rect &area, uint32_t flags, std::vector<ImageNode *> &results) {
    if (!node->subtreeBounds().intersects(area)) return false;
    const auto &children = node->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (visitArea(child->get(), area, flags, results)) return true;
    // A node goes in as null when it has no picture. Without kCollectAllHits this first push ends
    // the whole walk, so only the deepest, top-most node is listed.
    results.push_back(node->asImage());
    return (flags & kCollectAllHits) == 0;
}

// Solid pixels of `map` (whose picture starts at `origin` on screen) in the rows of `overlap`,
// whole words from the one holding its first column to the one holding its last.
int64_t countMapInBox(const CollisionMap &map, const Rect &origin, const Rect &overlap) {
    // Word indices are relative to the picture. With origin.x0 10 and overlap columns 50 to 100,
    // firstWord is 40 / 32 = 1 and lastWord is 90 / 32 = 2, so picture columns 32 to 95 are
    // counted.
    int32_t firstWord = int32_t((int64_t(overlap.x0) - origin.x0) / 32);
    int32_t lastWord = int32_t((int64_t(overlap.x1) - origin.x0) / 32);
    int64_t count = 0;
    for (int64_t y = int64_t(overlap.y0) - origin.y0; y <= int64_t(overlap.y1) - origin.y0 && y < map.rows(); ++y)
        count += map.countWords(int32_t(y), firstWord, lastWord);
    return count;
}

// Pixels solid in both masks when `right`'s picture starts dx (>= 0) columns and dy rows from
// `left`'s. Each right word straddles two left words; only words inside both rows are read.
int64_t countSharedPixels(const CollisionMap &left, const CollisionMap &right, int64_t dx, int64_t dy,
                          int64_t overlapRows) {
    // For dx 40, wordShift is 1 and bitShift is 8. Right word k lands 8 bits into left word 1 + k,
    // and its last 8 pixels spill into left word 2 + k. Because bit 31 is the leftmost pixel, a
    // right shift moves pixels rightward.
    const int64_t wordShift = dx / 32;
    const uint32_t bitShift = uint32_t(dx % 32);
    int64_t count = 0;
    for (int64_t i = 0; i < overlapRows; ++i) {
        // When dy >= 0 the right picture starts dy rows lower, so its row i meets left row dy + i.
        // Otherwise left row i meets right row -dy + i.
        int64_t leftRow = dy >= 0 ? dy + i : i;
        int64_t rightRow = dy >= 0 ? i : -dy + i;
        if (leftRow >= left.rows() || rightRow >= right.rows()) break;
        std::span<const uint32_t> l = left.row(int32_t(leftRow));
        std::span<const uint32_t> r = right.row(int32_t(rightRow));
        for (size_t k = 0; k < r.size(); ++k) {
            int64_t w = wordShift + int64_t(k);
            if (w >= int64_t(l.size())) break;
            count += std::popcount(l[size_t(w)] & (r[k] >> bitShift));
            // When bitShift is 0 there is no spill, and a 32-bit shift of a uint32_t would be
            // undefined.
            if (bitShift != 0 && w + 1 < int64_t(l.size()))
                count += std::popcount(l[size_t(w + 1)] & (r[k] << (32 - bitShift)));
        }
    }
    return count;
}

// Each node is tested before pruning, and the subject is never listed. Descent stops once the
// subject's bounds miss the node's subtree bounds.
void visitTouching(TreeNode *node, TreeNode *subject, std::vector<TreeNode *> &touching) {
    if (node != subject && collisionTest(subject, node) > 0) touching.push_back(node);
    if (!subject->bounds().intersects(node->subtreeBounds())) return;
    for (const auto &child : node->children()) visitTouching(child.get(), subject, touching);
}

}  // namespace

int32_t hitTestAt(const ImageTree &tree, int32_t x, int32_t y, uint32_t flags, std::vector<ImageNode *> &hits) {
    hits.clear();
    if (!tree.windowRect().contains(x, y)) return -1;
    visitPoint(tree.mainRoot(), x, y, flags, hits);
    return 0;
}

int32_t rectangleQuery(const ImageTree &tree, TreeNode *start, const Rect &area, uint32_t flags,
                       std::vector<ImageNode *> &results) {
    results.clear();
    if (!tree.windowRect().intersects(area)) return -1;
    // Without a start node the main root itself can be listed. With one, only its children's
    // subtrees are walked, stopping once visitArea reports the search finished.
    if (!start) {
        visitArea(tree.mainRoot(), area, flags, results);
        return 0;
    }
    const auto &children = start->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (visitArea(child->get(), area, flags, results)) break;
    return 0;
}

bool collisionEligible(TreeNode *node) {
    if (!node) return false;
    ImageNode *image = node->asImage();
    if (!image || !(node->asSprite() || node->asCanvas() || image->collideByBox())) return false;
    return node->visibleWithAncestors() && node->screenColor().alpha != 0;
}

CollisionMap *collisionMapOf(TreeNode *node) {
    ImageNode *image = node ? node->asImage() : nullptr;
    Resource *resource = image ? image->resource() : nullptr;
    if (!resource) return nullptr;
    SpriteNode *sprite = node->asSprite();
    return resource->collisionMap(sprite ? sprite->currentFrame() : nullptr);
}

namespace {

// The collision test with `a` taken to lie at `aBox` (its bounds, or where they would be moved to).
int64_t overlapCount(TreeNode *a, const Rect &aBox, TreeNode *b) {
    if (!collisionEligible(a) || !collisionEligible(b) || !aBox.intersects(b->bounds())) return 0;
    // On a tie in x0, b becomes left, so the dx passed to countSharedPixels is never negative.
    const bool aLeft = aBox.x0 < b->bounds().x0;
    TreeNode *left = aLeft ? a : b;
    TreeNode *right = aLeft ? b : a;
    const Rect &l = aLeft ? aBox : b->bounds();
    const Rect &r = aLeft ? b->bounds() : aBox;
    Rect overlap = l.intersection(r);
    if (overlap.empty()) return 0;
    int64_t area = int64_t(overlap.width()) * overlap.height();
    bool leftBox = left->asImage()->collideByBox();
    bool rightBox = right->asImage()->collideByBox();
    // Two box nodes count the full area, so a 10 x 4 overlap gives 40. With one box node, the
    // other node's mask is counted from that node's own rectangle, and a missing mask counts 0.
    if (leftBox && rightBox) return area;
    if (leftBox || rightBox) {
        CollisionMap *map = collisionMapOf(leftBox ? right : left);
        return map ? countMapInBox(*map, leftBox ? r : l, overlap) : 0;
    }
    CollisionMap *leftMap = collisionMapOf(left);
    CollisionMap *rightMap = collisionMapOf(right);
    if (!leftMap || !rightMap) return 0;
    return countSharedPixels(*leftMap, *rightMap, int64_t(r.x0) - l.x0, int64_t(r.y0) - l.y0, overlap.height());
}

// collisionsWithChildren with `node` taken to lie at `box`; `touching` may be null.
int64_t overlapWithChildren(TreeNode *node, const Rect &box, TreeNode *parent, std::vector<TreeNode *> *touching) {
    if (!node || !parent || !node->asImage() || !box.intersects(parent->subtreeBounds())) return 0;
    int64_t total = 0;
    for (const auto &child : parent->children()) {
        if (child.get() == node) continue;
        int64_t count = overlapCount(node, box, child.get());
        if (count <= 0) continue;
        // Only children with a positive count are listed and summed.
        if (touching) touching->push_back(child.get());
        total += count;
    }
    return total;
}

}  // namespace

int64_t collisionTest(TreeNode *a, TreeNode *b) { return overlapCount(a, a->bounds(), b); }

int64_t collisionsWithChildren(TreeNode *node, TreeNode *parent, std::vector<TreeNode *> &touching) {
    return node ? overlapWithChildren(node, node->bounds(), parent, &touching) : 0;
}

bool collidesInSubtree(const ImageTree &tree, TreeNode *node, std::vector<TreeNode *> &touching) {
    if (!node) return false;
    size_t before = touching.size();
    visitTouching(tree.mainRoot(), node, touching);
    // The touching list is not cleared, so the result only reports whether this call appended
    // anything.
    return touching.size() > before;
}

namespace {

// Whether moving `node` a pixel any way and recomputing it would only shift its bounds by that
// pixel: an untiled sprite without children, current (screen place and bounds), at a whole-pixel
// place well inside the coordinate range.
bool shiftsByWholePixels(TreeNode *node) {
    SpriteNode *sprite = node->asSprite();
    if (!sprite || sprite->tileMode() != TileNone || !node->children().empty()) return false;
    constexpr int32_t kFraction = TreeNode::kFixedOne - 1;
    if ((node->localXFixed() & kFraction) != 0 || (node->localYFixed() & kFraction) != 0) return false;
    constexpr int32_t kInside = TreeNode::kMaxCoordinate - 1;
    for (int32_t v : {node->localX(), node->localY(), node->screenX(), node->screenY()})
        if (v <= -kInside || v >= kInside) return false;
    const Rect &b = node->bounds();
    // Bounds must sit clear of the int32 limits so that the one-pixel probes cannot overflow.
    if (b.x0 <= INT32_MIN + 1 || b.y0 <= INT32_MIN + 1 || b.x1 >= INT32_MAX - 1 || b.y1 >= INT32_MAX - 1) return false;
    return node->screenPlaceCurrent() && b == sprite->frameRect();
}

}  // namespace

CollisionGradient collisionGradient(TreeNode *node, TreeNode *other) {
    if (shiftsByWholePixels(node)) {
        // The same counts without moving the node: only its bounds take part in the tests.
        const Rect b = node->bounds();
        auto overlapAt = [&](int32_t dx, int32_t dy) {
            Rect moved{b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
            int64_t count = overlapCount(node, moved, other);
            return count != 0 ? count : overlapWithChildren(node, moved, other, nullptr);
        };
        // For example, counts of 10 one pixel right and 4 one pixel left give x = 6, meaning more
        // overlap to the right.
        return {overlapAt(1, 0) - overlapAt(-1, 0), overlapAt(0, 1) - overlapAt(0, -1)};
    }
    const int32_t x = node->localX(), y = node->localY();
    auto overlapAt = [&](int32_t px, int32_t py) {
        // Each probe sets an absolute position from the saved x and y, so probes do not
        // accumulate. Restoring that position needs a recompute as well.
        node->setPosition(px, py);
        node->recompute();
        int64_t count = collisionTest(node, other);
        if (count == 0) {
            std::vector<TreeNode *> children;
            // The children are tried only when other itself gives no overlap, and the list of
            // touching children is discarded.
            count = collisionsWithChildren(node, other, children);
        }
        return count;
    };
    int64_t right = overlapAt(x + 1, y);
    int64_t left = overlapAt(x - 1, y);
    int64_t down = overlapAt(x, y + 1);
    int64_t up = overlapAt(x, y - 1);
    node->setPosition(x, y);
    node->recompute();
    return {right - left, down - up};
}

}  // namespace tessary
