/*
 * Tests the collision queries over an image tree built with `CollisionScene`: pixel counts between
 * two nodes, point hit tests, rectangle queries, searches of children or whole subtrees, and the
 * collision gradient. Mask-against-mask counts are checked against a brute-force reference over
 * random pictures. Boxes count overlap area, and a box against a mask counts every bit of each
 * touched word. Visibility and screen alpha decide which nodes take part. Each test calls
 * `scene.tree.walk()` after placing or moving nodes before it queries; the gradient tests also
 * cover a node moved since the last walk.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "collision_test_support.h"
#include "render/collision_map.h"
#include "render/collision_query.h"
#include "render/region_node.h"

namespace tessary {
namespace {

using test::CollisionScene;

// Only the last argument varies, which the visibility cases use to set a node's alpha.
ColorTransform alphaOnly(uint8_t alpha) {
    ColorTransform c;
    c.set(255, 0, 255, 0, 255, 0, alpha);
    return c;
}

// Region nodes collide only when `setCollideByBox(true)` is set, which this helper always does.
RegionNode *boxNode(CollisionScene &scene, int32_t x, int32_t y, int32_t width, int32_t height,
                    TreeNode *parent = nullptr) {
    RegionNode *node = scene.tree.add(parent, std::make_unique<RegionNode>(width, height));
    node->setPosition(x, y);
    node->setCollideByBox(true);
    return node;
}

std::vector<std::string> randomRows(std::mt19937 &random, int32_t width, int32_t height) {
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    for (auto &row : rows)
        for (char &c : row) c = random() % 3 == 0 ? '#' : '.';
    return rows;
}

// Pixels solid in both pictures at the same window position, pixel by pixel.
int64_t sharedPixels(const std::vector<std::string> &a, int32_t ax, int32_t ay, const std::vector<std::string> &b,
                     int32_t bx, int32_t by) {
    int64_t count = 0;
    for (int32_t y = 0; y < int32_t(a.size()); ++y)
        for (int32_t x = 0; x < int32_t(a[0].size()); ++x) {
            // Maps pixel (x,y) of `a` into `b`'s picture coordinates; pixels that fall outside `b`
            // or are not solid in `a` add nothing.
            int32_t u = ax + x - bx, v = ay + y - by;
            if (a[size_t(y)][size_t(x)] != '#' || v < 0 || v >= int32_t(b.size()) || u < 0 || u >= int32_t(b[0].size()))
                continue;
            count += b[size_t(v)][size_t(u)] == '#';
        }
    return count;
}

TEST(CollisionPairs, MaskAgainstMaskCountsEverySharedPixelAtAnyOffset) {
    // Offsets cover whole-word shifts (0, 32, 64), shifts inside a word, and either node on the left.
    std::mt19937 random(20261215);
    const int32_t widths[] = {5, 31, 32, 33, 70};
    for (int32_t aw : widths) {
        for (int32_t bw : widths) {
            CollisionScene scene(400, 400);
            auto a = randomRows(random, aw, 6);
            auto b = randomRows(random, bw, 5);
            SpriteNode *na = scene.sprite(a, 100, 100);
            SpriteNode *nb = scene.sprite(b, 0, 0);
            // The dx range runs from `b` wholly left of `a` to wholly right of it, so zero counts
            // and every shift within a word are covered; both argument orders must agree.
            for (int32_t dx = -bw - 1; dx <= aw + 1; ++dx) {
                for (int32_t dy : {-6, -3, 0, 2, 5, 6}) {
                    nb->setPosition(100 + dx, 100 + dy);
                    scene.tree.walk();
                    int64_t expected = sharedPixels(a, 100, 100, b, 100 + dx, 100 + dy);
                    ASSERT_EQ(collisionTest(na, nb), expected) << aw << " x " << bw << " at " << dx << ", " << dy;
                    ASSERT_EQ(collisionTest(nb, na), expected);
                }
            }
        }
    }
}

TEST(CollisionPairs, TrianglesWhoseBoxesOverlapTouchOnlyWhenPixelsMeet) {
    const std::vector<std::string> lower = {"#...", "##..", "###.", "####"};
    const std::vector<std::string> upper = {"####", ".###", "..##", "...#"};
    CollisionScene scene;
    SpriteNode *a = scene.sprite(lower, 10, 10);
    // Shifted one pixel right, the upper triangle sits beside the lower one without touching.
    SpriteNode *b = scene.sprite(upper, 11, 10);
    scene.tree.walk();
    // The boxes overlap here, so the zero count must come from the pixel test.
    ASSERT_TRUE(a->bounds().intersects(b->bounds()));
    EXPECT_EQ(collisionTest(a, b), 0);
    // One pixel left of that, both hold the diagonal: four shared pixels.
    b->setPosition(10, 10);
    scene.tree.walk();
    EXPECT_EQ(collisionTest(a, b), 4);
    // Touching corners: only (13, 13) of the lower meets (0, 0) of the upper.
    b->setPosition(13, 13);
    scene.tree.walk();
    EXPECT_EQ(collisionTest(a, b), 1);
}

TEST(CollisionPairs, BoxesCountTheirOverlapArea) {
    CollisionScene scene;
    RegionNode *a = boxNode(scene, 0, 0, 10, 10);
    RegionNode *b = boxNode(scene, 7, 6, 10, 10);
    scene.tree.walk();
    EXPECT_EQ(collisionTest(a, b), 12);  // 3 x 4
    b->setPosition(10, 0);
    scene.tree.walk();
    EXPECT_EQ(collisionTest(a, b), 0) << "boxes that only meet along an edge";
}

TEST(CollisionPairs, ABoxAgainstAMaskCountsWholeWordsOfTheMask) {
    CollisionScene scene;
    // A 40-pixel-wide sprite, solid in 30 columns of its first word and 3 of its second.
    std::string row = std::string(30, '#') + "..###";
    row += std::string(40 - row.size(), '.');
    SpriteNode *sprite = scene.sprite({row, row, row}, 50, 50);
    // The box covers columns 0 ... 3 of the sprite in its last two rows: the whole first word counts.
    RegionNode *box = boxNode(scene, 47, 51, 7, 5);
    scene.tree.walk();
    EXPECT_EQ(collisionTest(box, sprite), 2 * 30);
    // The count is the same whichever node is passed first.
    EXPECT_EQ(collisionTest(sprite, box), 2 * 30);
    // Columns 28 ... 34 reach into the second word: all bits of both words count.
    box->setPosition(78, 49);
    scene.tree.walk();
    EXPECT_EQ(collisionTest(box, sprite), 3 * 33);
    // Columns 35 ... 39 hold no solid pixel, but their word does.
    box->setPosition(85, 50);
    scene.tree.walk();
    EXPECT_EQ(collisionTest(box, sprite), 3 * 3);
}

TEST(CollisionPairs, OnlyVisibleOpaqueSpritesAndBoxNodesTakePart) {
    struct Case {
        const char *what;
        void (*change)(TreeNode *node, TreeNode *parent);
        int64_t count;
    };
    // Visibility 2 still collides while 0 does not, and a parent's hidden state or alpha 0 carries
    // down to the child; alpha 1 is enough to collide.
    const Case cases[] = {
        {"as placed", [](TreeNode *, TreeNode *) {}, 4},
        {"hidden", [](TreeNode *n, TreeNode *) { n->setVisible(0); }, 0},
        {"hidden through its parent", [](TreeNode *, TreeNode *p) { p->setVisible(0); }, 0},
        {"not drawn but present", [](TreeNode *n, TreeNode *) { n->setVisible(2); }, 4},
        {"screen alpha 0 from its parent", [](TreeNode *, TreeNode *p) { p->setColorTransform(alphaOnly(0)); }, 0},
        {"alpha 1", [](TreeNode *n, TreeNode *) { n->setColorTransform(alphaOnly(1)); }, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CollisionScene scene;
        TreeNode *parent = scene.tree.add(nullptr, std::make_unique<TreeNode>());
        SpriteNode *a = scene.sprite({"##", "##"}, 10, 10, parent);
        SpriteNode *b = scene.sprite({"###", "###"}, 10, 10);
        c.change(a, parent);
        scene.tree.walk();
        EXPECT_EQ(collisionTest(a, b), c.count);
        EXPECT_EQ(collisionTest(b, a), c.count);
    }
    CollisionScene scene;
    SpriteNode *sprite = scene.sprite({"##", "##"}, 10, 10);
    RegionNode *region = scene.tree.add(nullptr, std::make_unique<RegionNode>(5, 5));
    region->setPosition(9, 9);
    scene.tree.walk();
    // Without box mode the region has no picture to test, so it collides with nothing.
    EXPECT_EQ(collisionTest(sprite, region), 0) << "a region collides only by its box";
    region->setCollideByBox(true);
    EXPECT_EQ(collisionTest(sprite, region), 4);
}

TEST(HitTestAtPoint, TopMostFirstAndOnlyOneUnlessAllAreAsked) {
    CollisionScene scene(100, 100);
    SpriteNode *lower = scene.sprite({"####", "####"}, 10, 10);
    SpriteNode *upper = scene.sprite({"####", "####"}, 12, 10);
    // The child sits at (11,10) on screen, inside its parent, and is expected before the parent in
    // the hit list.
    SpriteNode *child = scene.sprite({"#"}, 1, 0, lower);  // drawn over its parent
    scene.tree.walk();
    std::vector<ImageNode *> hits;
    // Without `kCollectAllHits`, only the top-most hit is listed.
    EXPECT_EQ(hitTestAt(scene.tree, 13, 10, 0, hits), 0);
    EXPECT_EQ(hits, std::vector<ImageNode *>{upper});
    EXPECT_EQ(hitTestAt(scene.tree, 13, 10, kCollectAllHits, hits), 0);
    EXPECT_EQ(hits, (std::vector<ImageNode *>{upper, lower}));
    EXPECT_EQ(hitTestAt(scene.tree, 11, 10, kCollectAllHits, hits), 0);
    EXPECT_EQ(hits, (std::vector<ImageNode *>{child, lower}));
    EXPECT_EQ(hitTestAt(scene.tree, 50, 50, kCollectAllHits, hits), 0);
    EXPECT_TRUE(hits.empty());
    hits.push_back(lower);
    // A point off the 100 x 100 screen returns -1, and the stale entry in the list is cleared.
    EXPECT_EQ(hitTestAt(scene.tree, 100, 10, kCollectAllHits, hits), -1);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(hitTestAt(scene.tree, 10, -1, 0, hits), -1);
}

TEST(HitTestAtPoint, TransparentPixelsAreMissedButStillCollide) {
    CollisionScene scene(100, 100);
    // The middle pixel of the ring has alpha 0 but lies inside its merged segment, so it collides
    // with the dot while a hit test at that point skips it.
    SpriteNode *ring = scene.sprite({"#.#"}, 10, 10, nullptr, 1);
    SpriteNode *dot = scene.sprite({"#"}, 11, 10);
    dot->setVisible(0);
    scene.tree.walk();
    std::vector<ImageNode *> hits;
    hitTestAt(scene.tree, 11, 10, kCollectAllHits, hits);
    EXPECT_TRUE(hits.empty());
    dot->setVisible(1);
    scene.tree.walk();
    EXPECT_EQ(collisionTest(ring, dot), 1);
    hitTestAt(scene.tree, 11, 10, kCollectAllHits, hits);
    EXPECT_EQ(hits, std::vector<ImageNode *>{dot});
}

TEST(HitTestAtPoint, TiledSpritesAreHitAlongTheWholeWindow) {
    CollisionScene scene(100, 20);
    // Horizontal tiling repeats the 4-pixel frame across the window: 94-10 = 84 is a multiple of 4
    // and lands on the solid column, while 95 lands on a transparent one.
    SpriteNode *tile = scene.sprite({"#...", "...."}, 10, 5);
    tile->setTileMode(TileHorizontal);
    scene.tree.walk();
    std::vector<ImageNode *> hits;
    hitTestAt(scene.tree, 94, 5, 0, hits);
    EXPECT_EQ(hits, std::vector<ImageNode *>{tile});
    hitTestAt(scene.tree, 95, 5, 0, hits);
    EXPECT_TRUE(hits.empty());
}

TEST(RectangleQuery, ListsDeepestTopMostFirstAndPlainNodesAsEmptyEntries) {
    CollisionScene scene(100, 100);
    TreeNode *group = scene.tree.add(nullptr, std::make_unique<TreeNode>());
    SpriteNode *a = scene.sprite({"##"}, 10, 10, group);
    SpriteNode *b = scene.sprite({"##"}, 20, 10, group);
    SpriteNode *far = scene.sprite({"##"}, 80, 80);
    scene.tree.walk();
    std::vector<ImageNode *> found;
    EXPECT_EQ(rectangleQuery(scene.tree, nullptr, Rect{0, 0, 30, 30}, 0, found), 0);
    EXPECT_EQ(found, std::vector<ImageNode *>{b});
    // With `kCollectAllHits`, hits come deepest and top-most first, and the picture-less group and
    // root follow as null entries.
    EXPECT_EQ(rectangleQuery(scene.tree, nullptr, Rect{0, 0, 30, 30}, kCollectAllHits, found), 0);
    // The group and the main root have no picture.
    EXPECT_EQ(found, (std::vector<ImageNode *>{b, a, nullptr, nullptr}));
    EXPECT_EQ(rectangleQuery(scene.tree, group, Rect{0, 0, 99, 99}, kCollectAllHits, found), 0);
    EXPECT_EQ(found, (std::vector<ImageNode *>{b, a}));
    EXPECT_EQ(rectangleQuery(scene.tree, nullptr, Rect{75, 75, 85, 85}, 0, found), 0);
    EXPECT_EQ(found, std::vector<ImageNode *>{far});
    // A rectangle starting at x 100 lies off the 100-wide scene, so -1 is returned and the list is
    // emptied.
    EXPECT_EQ(rectangleQuery(scene.tree, nullptr, Rect{100, 0, 120, 10}, 0, found), -1);
    EXPECT_TRUE(found.empty());
}

TEST(SubtreeCollisions, ChildrenAreListedInOrderWithTheirSummedCounts) {
    CollisionScene scene;
    TreeNode *wall = scene.tree.add(nullptr, std::make_unique<TreeNode>());
    SpriteNode *first = scene.sprite({"###"}, 10, 10, wall);
    SpriteNode *missed = scene.sprite({"###"}, 40, 10, wall);
    SpriteNode *second = scene.sprite({"##", "##"}, 11, 10, wall);
    SpriteNode *probe = scene.sprite({"####", "####"}, 10, 10, wall);
    scene.tree.walk();
    std::vector<TreeNode *> touching;
    // The probe covers (10..13,10..11): `first` shares 3 pixels, `second` shares 4, and `missed`
    // none. The probe itself is a child of `wall` but is not listed.
    EXPECT_EQ(collisionsWithChildren(probe, wall, touching), 3 + 4);
    EXPECT_EQ(touching, (std::vector<TreeNode *>{first, second}));
    (void)missed;
    touching.clear();
    probe->setPosition(150, 150);
    scene.tree.walk();
    EXPECT_EQ(collisionsWithChildren(probe, wall, touching), 0);
    EXPECT_TRUE(touching.empty());
}

TEST(SubtreeCollisions, TheWholeTreeIsSearchedDepthFirstIncludingTheNodesOwnChildren) {
    CollisionScene scene;
    SpriteNode *probe = scene.sprite({"#####", "#####"}, 10, 10);
    // This child sits at (12,11), inside the probe, and is listed first because the search
    // includes the probe's own children.
    SpriteNode *own = scene.sprite({"#"}, 2, 1, probe);
    TreeNode *group = scene.tree.add(nullptr, std::make_unique<TreeNode>());
    SpriteNode *deep = scene.sprite({"#"}, 14, 11, group);
    SpriteNode *beside = scene.sprite({"#"}, 16, 10, group);
    SpriteNode *top = scene.sprite({"##", "##"}, 9, 9);
    scene.tree.walk();
    std::vector<TreeNode *> touching;
    EXPECT_TRUE(collidesInSubtree(scene.tree, probe, touching));
    // `beside` at (16,10) lies just right of the probe's columns 10 to 14; `top` shares only
    // (10,10).
    EXPECT_EQ(touching, (std::vector<TreeNode *>{own, deep, top}));
    (void)beside;
    probe->setVisible(0);
    scene.tree.walk();
    touching.clear();
    // A hidden probe touches nothing.
    EXPECT_FALSE(collidesInSubtree(scene.tree, probe, touching));
}

TEST(CollisionGradient, PointsAlongTheGrowingOverlapAndRestoresThePosition) {
    CollisionScene scene;
    // A 4 x 4 block whose top-left corner overlaps the wall's bottom-right 2 x 2 corner.
    SpriteNode *wall = scene.sprite(std::vector<std::string>(10, std::string(10, '#')), 20, 20);
    SpriteNode *block = scene.sprite({"####", "####", "####", "####"}, 28, 28);
    // Current (the block's bounds are only shifted) and not current (the block was moved after the
    // walk, so it is recomputed at each place and left to the next refresh).
    for (bool current : {true, false}) {
        SCOPED_TRACE(current ? "current" : "moved since the walk");
        // The walk records the block at (40,40); moving it back marks it invalid without a new
        // walk, and the gradient must handle that case too.
        if (!current) block->setPosition(40, 40);
        scene.tree.walk();
        if (!current) block->setPosition(28, 28);
        // Right: 1 x 2 = 2, left: 3 x 2 = 6; down: 2 x 1 = 2, up: 2 x 3 = 6.
        CollisionGradient g = collisionGradient(block, wall);
        // Each axis is the count one pixel toward the positive side minus the count one pixel
        // toward the negative side.
        EXPECT_EQ(g.x, 2 - 6);
        EXPECT_EQ(g.y, 2 - 6);
        EXPECT_EQ(block->localX(), 28);
        EXPECT_EQ(block->bounds(), (Rect{28, 28, 31, 31}));
        EXPECT_EQ(block->invalid(), !current);
    }
}

// Shifting a current node's bounds must count what moving and recomputing it counts, whatever the
// pictures, boxes, parents and children.
TEST(CollisionGradient, CurrentNodesGiveTheSameGradientAsMovedOnes) {
    std::mt19937 random(11);
    // Every third round nests the node under an offset group. Round modulo 5 makes the other node
    // a group holding a sprite and a box, a bare box, or a random sprite, and every fourth round
    // the node collides by its box.
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        CollisionScene scene;
        TreeNode *group = nullptr;
        if (round % 3 == 0) {
            group = scene.tree.add(nullptr, std::make_unique<TreeNode>());
            group->setPosition(int32_t(random() % 7) - 3, int32_t(random() % 7) - 3);
        }
        TreeNode *other;
        if (round % 5 == 1) {
            other = scene.tree.add(nullptr, std::make_unique<TreeNode>());
            scene.sprite(randomRows(random, 9, 7), 50, 50, other);
            boxNode(scene, 56, 52, 5, 5, other);
        } else if (round % 5 == 2) {
            other = boxNode(scene, 50, 50, 9, 6);
        } else {
            other = scene.sprite(randomRows(random, 1 + int32_t(random() % 40), 1 + int32_t(random() % 9)), 50, 50);
        }
        SpriteNode *node = scene.sprite(randomRows(random, 1 + int32_t(random() % 40), 1 + int32_t(random() % 9)),
                                        40 + int32_t(random() % 20), 44 + int32_t(random() % 12), group);
        node->setCollideByBox(round % 4 == 3);
        scene.tree.walk();
        const int32_t x = node->localX(), y = node->localY();
        CollisionGradient shifted = collisionGradient(node, other);
        const Rect bounds = node->bounds();
        // The walk at x+3 followed by a move back without walking leaves the node stale, so the
        // second gradient takes the moved path; the bounds must end up as they were first
        // measured.
        node->setPosition(x + 3, y);
        scene.tree.walk();
        node->setPosition(x, y);
        CollisionGradient moved = collisionGradient(node, other);
        EXPECT_EQ(shifted.x, moved.x);
        EXPECT_EQ(shifted.y, moved.y);
        EXPECT_EQ(node->bounds(), bounds);
    }
}

TEST(CollisionGradient, FallsBackToTheOthersChildren) {
    CollisionScene scene;
    // The group has no picture, so the gradient is taken against the sprite it holds.
    TreeNode *group = scene.tree.add(nullptr, std::make_unique<TreeNode>());
    scene.sprite({"###", "###", "###"}, 20, 20, group);
    SpriteNode *block = scene.sprite({"##", "##"}, 22, 21);
    scene.tree.walk();
    // Right: 0 (past the child), left: 2 x 2 = 4; down: 1 x 1 = 1, up: 1 x 2 = 2.
    CollisionGradient g = collisionGradient(block, group);
    EXPECT_EQ(g.x, 0 - 4);
    EXPECT_EQ(g.y, 1 - 2);
}

}  // namespace
}  // namespace tessary
