#pragma once
// Queries over the image tree: which nodes lie under a point or in a rectangle, whether two nodes
// share a solid pixel and how many, which nodes of a subtree touch a node, and the direction two
// nodes overlap in most. Bounds must be current: walk the tree before asking.

#include <cstdint>
#include <vector>

#include "render/rect.h"

namespace tessary {

class CollisionMap;
class ImageNode;
class ImageTree;
class TreeNode;

// Query flag: collect every hit instead of stopping at the top-most one.
constexpr uint32_t kCollectAllHits = 4;

// The nodes under a window point, top-most first (at most one without kCollectAllHits). Returns
// the window index (0), or -1 with an empty list when the point lies outside the window.
int32_t hitTestAt(const ImageTree &tree, int32_t x, int32_t y, uint32_t flags, std::vector<ImageNode *> &hits);

// The nodes whose subtree bounds meet `area`, deepest and top-most first, under `start` (its
// children only) or the whole main root when `start` is null. Nodes without a picture are listed
// as null entries. Returns the window index, or -1 when `area` misses the window.
int32_t rectangleQuery(const ImageTree &tree, TreeNode *start, const Rect &area, uint32_t flags,
                       std::vector<ImageNode *> &results);

// Sprites, canvases and collide-by-box nodes take part in pair tests, when they are visible with
// their ancestors and not fully transparent.
bool collisionEligible(TreeNode *node);
// The mask of what a node shows: its current frame's for a sprite, its own for a canvas.
CollisionMap *collisionMapOf(TreeNode *node);

// How many pixels solid in both nodes lie at the same window position (the overlap area for two
// box nodes; whole 32-pixel words of the other's mask for one box node). 0 when they do not touch.
int64_t collisionTest(TreeNode *a, TreeNode *b);

// Tests `node` against every direct child of `parent` except itself; the children that touch it
// are appended in child order. Returns the summed counts.
int64_t collisionsWithChildren(TreeNode *node, TreeNode *parent, std::vector<TreeNode *> &touching);

// Tests `node` against every other node of the main root's subtree, depth first, skipping subtrees
// whose bounds it misses; the nodes that touch it are appended. True when there is one.
bool collidesInSubtree(const ImageTree &tree, TreeNode *node, std::vector<TreeNode *> &touching);

struct CollisionGradient {
    int64_t x = 0;
    int64_t y = 0;
};
// How the overlap with `other` (or with its children when the node misses `other` itself) changes
// when the node moves one pixel each way: right minus left, down minus up. A node that is current
// and would only shift is tested at the shifted bounds and left untouched; any other is moved and
// recomputed at once, then put back, and left invalid.
CollisionGradient collisionGradient(TreeNode *node, TreeNode *other);

}  // namespace tessary
