/*
 * Checks ImageTree and the SpriteEngine drawing over it. Siblings are kept in depth order, lowest
 * first, and that is the drawing order, so later siblings paint over earlier ones. The name and id
 * indexes, reparenting and subtree removal must keep the tree consistent. walk recomputes every
 * node's screen place, colour and bounds, while refreshChanged updates only queued nodes. The
 * EngineUpdate cases drive RecordingEngine, whose frame() draws and returns the rectangles sent to
 * the window. They check that only what changed is repainted, unless one repaint of the window is
 * cheaper.
 */
#include "render/image_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/region_node.h"
#include "render/sprite_node.h"
#include "tree_test_support.h"

namespace tessary {
namespace {

using test::RecordingEngine;

// Child names in child order, which is back-to-front drawing order.
std::string order(const TreeNode *parent) {
    std::string out;
    for (const auto &child : parent->children()) out += child->name().str();
    return out;
}

// The depth is set before adding, so the insertion itself places the node by it.
TreeNode *namedNode(ImageTree &tree, TreeNode *parent, const char *name, int32_t depth = 0) {
    auto node = std::make_unique<TreeNode>();
    node->setName(RtString(name));
    node->setDepth(depth);
    return tree.addNode(parent, std::move(node));
}

TEST(ImageTreeOrder, NewNodesGoAfterEqualDepthAndBeforeDeeper) {
    ImageTree tree;
    namedNode(tree, nullptr, "a", 5);
    namedNode(tree, nullptr, "b", 1);
    namedNode(tree, nullptr, "c", 5);
    namedNode(tree, nullptr, "d", 9);
    namedNode(tree, nullptr, "e", 5);
    namedNode(tree, nullptr, "f", 0);
    // Each node goes after every sibling of equal or lower depth and before the first deeper one.
    // a5 comes first, b1 goes in front (ba), c5 after a (bac), d9 last, e5 between c and d, and f0
    // at the front.
    EXPECT_EQ(order(tree.mainRoot()), "fbaced");
}

// Raised to a shared depth a node goes beneath its equals; lowered to one it goes on top of them.
TEST(ImageTreeOrder, DepthChangesFollowTieBreaks) {
    ImageTree tree;
    TreeNode *a = namedNode(tree, nullptr, "A", 5);
    namedNode(tree, nullptr, "B", 5);
    namedNode(tree, nullptr, "C", 5);
    ASSERT_EQ(order(tree.mainRoot()), "ABC");
    struct Step {
        int32_t depth;
        const char *expected;
    };
    // Raised from 5 to 7, A moves past B and C. Lowered back to 5, it goes on top of its equals
    // and stays last. At 3 it leads, and raised to 5 again it goes beneath B and C and stays
    // first.
    for (Step step : {Step{7, "BCA"}, Step{5, "BCA"}, Step{3, "ABC"}, Step{5, "ABC"}}) {
        a->setDepth(step.depth);
        EXPECT_EQ(order(tree.mainRoot()), step.expected) << "after depth " << step.depth;
    }
}

TEST(ImageTreeOrder, DepthChangeMovesPastSeveralSiblings) {
    ImageTree tree;
    for (auto [name, depth] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}})
        namedNode(tree, nullptr, name, depth);
    TreeNode *b = tree.findByName("b");
    b->setDepth(4);  // past c, beneath d
    EXPECT_EQ(order(tree.mainRoot()), "acbde");
    b->setDepth(10);
    EXPECT_EQ(order(tree.mainRoot()), "acdeb");
    b->setDepth(1);  // on top of a
    EXPECT_EQ(order(tree.mainRoot()), "abcde");
    b->setDepth(-1);
    EXPECT_EQ(order(tree.mainRoot()), "bacde");
}

TEST(ImageTreeOrder, ChangeParentInsertsByDepthAndRefusesCycles) {
    RecordingEngine r(40, 30);
    ImageTree &tree = *r.engine.tree();
    TreeNode *p = namedNode(tree, nullptr, "p");
    TreeNode *q = namedNode(tree, nullptr, "q");
    TreeNode *child = namedNode(tree, p, "x", 3);
    TreeNode *grandchild = namedNode(tree, child, "g");
    namedNode(tree, q, "y", 3);
    namedNode(tree, q, "z", 4);
    r.frame();

    // changeParent takes the new parent first and the node second. It refuses to move p under its
    // own child or grandchild, under itself, or under its present parent, and it refuses a null
    // parent.
    EXPECT_FALSE(tree.changeParent(child, p));       // into its own child
    EXPECT_FALSE(tree.changeParent(grandchild, p));  // into a deeper descendant
    EXPECT_FALSE(tree.changeParent(p, p));
    EXPECT_FALSE(tree.changeParent(p, child));  // already there
    EXPECT_FALSE(tree.changeParent(nullptr, child));
    EXPECT_EQ(order(p), "x");
    // Refused moves change nothing on screen.
    EXPECT_TRUE(r.frame().empty());

    ASSERT_TRUE(tree.changeParent(q, child));
    EXPECT_EQ(child->parent(), q);
    // The node is inserted by depth among q's children: after y (equal depth 3), before z (4). The
    // grandchild moves along and stays indexed.
    EXPECT_EQ(order(q), "yxz");
    EXPECT_EQ(order(p), "");
    EXPECT_EQ(tree.findByName("g"), grandchild);
    // The whole window is repainted.
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{0, 0, 39, 29}}));
}

TEST(ImageTreeIndex, NamesAndIdsFollowTheLatestRegistration) {
    ImageTree tree;
    TreeNode *first = namedNode(tree, nullptr, "hero");
    first->setId(7);
    TreeNode *second = namedNode(tree, nullptr, "hero");
    // A name maps to its latest registration, while ids are indexed separately, so the first node
    // still answers to 7.
    EXPECT_EQ(tree.findByName("hero"), second);
    EXPECT_EQ(tree.findById(7), first);
    EXPECT_EQ(tree.findById(-1), nullptr);

    // Removing any node of a name drops the entry, even when it was not the one registered.
    tree.removeNode(first);
    EXPECT_EQ(tree.findByName("hero"), nullptr);
    EXPECT_EQ(tree.findById(7), nullptr);

    // Renaming and changing the id both re-index: the old name and the old id no longer find the
    // node.
    second->setName(RtString("villain"));
    second->setId(3);
    EXPECT_EQ(tree.findByName("villain"), second);
    EXPECT_EQ(tree.findByName(RtString("hero")), nullptr);
    second->setId(4);
    EXPECT_EQ(tree.findById(3), nullptr);
    EXPECT_EQ(tree.findById(4), second);
}

TEST(ImageTreeIndex, RemovingANodeRemovesItsSubtree) {
    ImageTree tree;
    TreeNode *parent = namedNode(tree, nullptr, "parent");
    TreeNode *child = namedNode(tree, parent, "child");
    namedNode(tree, child, "grandchild")->setId(12);
    tree.removeNode(parent);
    EXPECT_EQ(tree.findByName("parent"), nullptr);
    EXPECT_EQ(tree.findByName("child"), nullptr);
    EXPECT_EQ(tree.findById(12), nullptr);
    EXPECT_TRUE(tree.mainRoot()->children().empty());
    // The roots stay.
    tree.removeNode(tree.mainRoot());
    tree.removeNode(tree.topRoot());
    EXPECT_EQ(tree.topRoot()->children().size(), 1u);
}

TEST(ImageTreeWalk, ComposesPositionsColoursAndSubtreeBounds) {
    RecordingEngine r(100, 100);
    ImageTree &tree = *r.engine.tree();
    auto big = test::solidSprite("big", 10, 10, 0xFF0000);
    TreeNode *group = namedNode(tree, nullptr, "group");
    group->setPosition(20, 30);
    ColorTransform half;
    half.set(128, 0, 255, 0, 255, 0, 255);
    group->setColorTransform(half);
    auto *sprite = tree.add(group, std::make_unique<SpriteNode>(big.get(), nullptr));
    sprite->setPosition(5, -4);
    auto *other = tree.add(group, std::make_unique<SpriteNode>(big.get(), nullptr));
    other->setPosition(-10, 0);
    tree.walk();

    // The screen position is the group's (20, 30) plus the local (5, -4); the fixed-point form
    // scales it by 2048.
    EXPECT_EQ(sprite->screenX(), 25);
    EXPECT_EQ(sprite->screenY(), 26);
    EXPECT_EQ(sprite->screenXFixed(), 25 * 2048);
    EXPECT_EQ(sprite->bounds(), (Rect{25, 26, 34, 35}));
    EXPECT_EQ(group->bounds(), Rect::emptyRect());
    // The group has no image, so its own bounds are empty. Its subtree bounds join {25, 26, 34,
    // 35} with the other sprite's {10, 30, 19, 39}.
    EXPECT_EQ(group->subtreeBounds(), (Rect{10, 26, 34, 39}));
    EXPECT_EQ(tree.mainRoot()->subtreeBounds(), (Rect{10, 26, 34, 39}));
    EXPECT_EQ(sprite->screenColor(), ColorTransform::compose(ColorTransform{}, half));
    EXPECT_EQ(sprite->screenColor().redMultiplier, 128);
    // Conversions subtract or add the screen position: 30 - 25 = 5 and 26 + 4 = 30.
    EXPECT_EQ(sprite->screenToNodeX(30), 5);
    EXPECT_EQ(sprite->nodeToScreenY(4), 30);
    EXPECT_FALSE(sprite->invalid());
}

TEST(ImageTreeWalk, PositionsSaturateAtTheCoordinateRange) {
    ImageTree tree;
    TreeNode *parent = namedNode(tree, nullptr, "p");
    TreeNode *child = namedNode(tree, parent, "c");
    // Out-of-range positions are clamped to ±kMaxCoordinate, and sums with a clamped parent stay
    // clamped.
    parent->setPosition(INT32_MAX, INT32_MIN);
    child->setPosition(2000000, -5);
    tree.walk();
    EXPECT_EQ(parent->localX(), TreeNode::kMaxCoordinate);
    EXPECT_EQ(parent->localY(), -TreeNode::kMaxCoordinate);
    EXPECT_EQ(child->screenX(), TreeNode::kMaxCoordinate);
    EXPECT_EQ(child->screenY(), -TreeNode::kMaxCoordinate);
}

// Refreshing only what changed gives every node the place and bounds a whole walk gives it, and
// ancestors at least cover their moved subtrees.
TEST(ImageTreeRefresh, ChangedSubtreesMatchAWalk) {
    RecordingEngine r(100, 100);
    ImageTree &tree = *r.engine.tree();
    auto big = test::solidSprite("big", 10, 10, 0xFF0000);
    TreeNode *group = namedNode(tree, nullptr, "group");
    auto *inGroup = tree.add(group, std::make_unique<SpriteNode>(big.get(), nullptr));
    auto *still = tree.add<SpriteNode>(nullptr, std::make_unique<SpriteNode>(big.get(), nullptr));
    still->setPosition(50, 50);
    auto *gone = tree.add<SpriteNode>(nullptr, std::make_unique<SpriteNode>(big.get(), nullptr));
    tree.walk();

    group->setPosition(20, 30);
    inGroup->setPosition(5, 5);
    gone->setPosition(7, 7);
    // The removed node's queued change goes with it, so the refresh must not reach it.
    tree.removeNode(gone);  // leaves the queue of changed nodes with it
    std::vector<TreeNode *> changed;
    tree.refreshChanged(&changed);
    EXPECT_EQ(inGroup->bounds(), (Rect{25, 35, 34, 44})) << "the child follows its moved parent";
    EXPECT_EQ(group->subtreeBounds(), (Rect{25, 35, 34, 44}));
    EXPECT_FALSE(group->invalid() || inGroup->invalid());
    // The root's bounds were already {0, 0, 59, 59}. A refresh only widens them, so they keep that
    // size even though nothing is left at (0, 0).
    EXPECT_EQ(tree.mainRoot()->subtreeBounds(), (Rect{0, 0, 59, 59})) << "widened by the move, not narrowed";
    EXPECT_NE(std::find(changed.begin(), changed.end(), group), changed.end());
    EXPECT_EQ(std::find(changed.begin(), changed.end(), still), changed.end()) << "untouched nodes are not listed";

    inGroup->setPosition(0, 0);
    tree.refreshChanged();
    Rect refreshed = inGroup->bounds();
    tree.walk();
    EXPECT_EQ(inGroup->bounds(), refreshed);
    // Moved to the group's origin, inGroup lies at {20, 30, 29, 39}, and with still at {50, 50,
    // 59, 59} the walk gives their exact union.
    EXPECT_EQ(tree.mainRoot()->subtreeBounds(), (Rect{20, 30, 59, 59})) << "a walk makes the roots exact again";
}

// The engine's per-frame update: what reaches the window is exactly what changed.
class EngineUpdate : public testing::Test {
protected:
    // A 64 x 48 window, with red 8 x 6 and blue 4 x 4.
    EngineUpdate() : r(64, 48), tree(*r.engine.tree()) {
        red = test::solidSprite("red", 8, 6, 0xFF0000);
        blue = test::solidSprite("blue", 4, 4, 0x0000FF);
    }
    SpriteNode *addSprite(SpriteResource *res, int32_t x, int32_t y, TreeNode *parent = nullptr) {
        auto *node = tree.add(parent, std::make_unique<SpriteNode>(res, nullptr));
        node->setPosition(x, y);
        return node;
    }
    uint32_t px(int32_t x, int32_t y) { return test::pixelAt(r.surface.get(), x, y); }

    RecordingEngine r;
    ImageTree &tree;
    std::unique_ptr<SpriteResource> red, blue;
};

TEST_F(EngineUpdate, FirstFrameRepaintsTheWindowThenNothingUntilAChange) {
    addSprite(red.get(), 10, 10);
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{0, 0, 63, 47}}));
    EXPECT_EQ(px(10, 10), 0xFF0000u);
    EXPECT_EQ(px(9, 10), 0x000000u);
    size_t calls = r.updateCalls();
    EXPECT_TRUE(r.frame().empty());
    EXPECT_EQ(r.updateCalls(), calls) << "a frame without changes must not update the window";
}

TEST_F(EngineUpdate, MovingASpriteRepaintsItsOldAndNewAreasOnly) {
    SpriteNode *node = addSprite(red.get(), 10, 10);
    r.frame();
    // Paint a sentinel over everything: only repainted pixels lose it.
    test::fillSurface(r.surface.get(), 0x123456);
    node->setPosition(11, 10);
    std::vector<Rect> rects = r.frame();
    ASSERT_FALSE(rects.empty());
    auto got = test::coverage(rects, 64, 48);
    auto want = test::coverage({{10, 10, 17, 15}, {11, 10, 18, 15}}, 64, 48);
    EXPECT_EQ(got, want);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            // Inside the repainted union x runs 10..18. At x = 10 the pixel lies only in the old
            // area and shows the black background, while x 11..18 shows the moved red block.
            uint32_t expected = want[size_t(y) * 64 + size_t(x)] ? (x >= 11 ? 0xFF0000u : 0u) : 0x123456u;
            ASSERT_EQ(px(x, y), expected) << x << "," << y;
        }
}

TEST_F(EngineUpdate, RepaintsBackToFrontInDepthOrder) {
    SpriteNode *low = addSprite(red.get(), 0, 0);
    SpriteNode *high = addSprite(blue.get(), 2, 2);
    r.frame();
    EXPECT_EQ(px(3, 3), 0x0000FFu);
    low->setDepth(1);  // now above the blue one
    std::vector<Rect> rects = r.frame();
    // Raising red repaints only its own area, which contains the overlapped part of blue.
    EXPECT_EQ(test::coverage(rects, 64, 48), test::coverage({{0, 0, 7, 5}}, 64, 48));
    EXPECT_EQ(px(3, 3), 0xFF0000u);
    high->setDepth(1);  // raised to a shared depth: goes beneath
    r.frame();
    EXPECT_EQ(px(3, 3), 0xFF0000u);
    high->setDepth(2);
    r.frame();
    EXPECT_EQ(px(3, 3), 0x0000FFu);
}

TEST_F(EngineUpdate, UnchangedDepthOrPositionDirtiesNothing) {
    SpriteNode *node = addSprite(red.get(), 10, 10);
    node->setDepth(4);
    r.frame();
    // Setting values equal to the current ones must not queue any change.
    node->setDepth(4);
    node->setPosition(10, 10);
    node->setVisible(1);
    node->setColorTransform(ColorTransform{});
    EXPECT_TRUE(r.frame().empty());
}

TEST_F(EngineUpdate, HidingAParentHidesAndRepaintsItsSubtree) {
    TreeNode *parent = namedNode(tree, nullptr, "parent");
    addSprite(red.get(), 0, 0, parent);
    addSprite(blue.get(), 20, 20, parent);
    r.frame();
    parent->setVisible(0);
    std::vector<Rect> rects = r.frame();
    // Both children's areas are repainted and cleared to background.
    EXPECT_EQ(test::coverage(rects, 64, 48), test::coverage({{0, 0, 7, 5}, {20, 20, 23, 23}}, 64, 48));
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(21, 21), 0u);
}

TEST_F(EngineUpdate, ChangesInsideAHiddenSubtreeDirtyNothing) {
    TreeNode *parent = namedNode(tree, nullptr, "parent");
    SpriteNode *child = addSprite(red.get(), 0, 0, parent);
    SpriteNode *grandchild = addSprite(blue.get(), 5, 5, child);
    parent->setVisible(0);
    r.frame();
    test::fillSurface(r.surface.get(), 0x123456);
    child->setPosition(30, 30);
    child->setTileMode(TileBoth);
    grandchild->setDepth(3);
    // Visible on its own but under a hidden parent, so still not drawn.
    grandchild->setVisible(1);
    EXPECT_TRUE(r.frame().empty());
    // A repaint of the area for another reason still draws nothing of the hidden subtree.
    r.engine.dirtyList().add(Rect{0, 0, 63, 47});
    r.frame();
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(px(x, y), 0u);
}

TEST_F(EngineUpdate, DrawDisabledNodeHidesOnlyItself) {
    SpriteNode *parent = addSprite(red.get(), 0, 0);
    addSprite(blue.get(), 30, 30, parent);  // screen (30, 30)
    // Visible value 2 skips drawing this node but still draws its children, and the node stays
    // hit-testable.
    parent->setVisible(2);
    r.frame();
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(30, 30), 0x0000FFu);
    // It still answers hit tests.
    EXPECT_TRUE(parent->hitTest(1, 1, 0, nullptr));
}

TEST_F(EngineUpdate, RemovingRepaintsOnlyNodesThatWereOnScreen) {
    SpriteNode *shown = addSprite(red.get(), 10, 10);
    SpriteNode *hidden = addSprite(blue.get(), 40, 40);
    hidden->setVisible(0);
    r.frame();
    // The hidden node was never drawn, so removing it dirties nothing.
    tree.removeNode(hidden);
    EXPECT_TRUE(r.frame().empty());
    tree.removeNode(shown);
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{10, 10, 17, 15}}));
    EXPECT_EQ(px(10, 10), 0u);
}

TEST_F(EngineUpdate, BackgroundColourAndNoFill) {
    addSprite(blue.get(), 0, 0);
    // A background change repaints the whole window; pixelAt reads the colour without its top
    // byte.
    r.engine.setBackground(0xFF203040u);
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{0, 0, 63, 47}}));
    EXPECT_EQ(px(10, 10), 0x203040u);
    EXPECT_EQ(px(1, 1), 0x0000FFu);

    // Turns the fill off and resets the colour to kBlack. The window is still repainted whole, but
    // only nodes are drawn, over the old pixels.
    r.engine.clearBackground();
    EXPECT_FALSE(r.engine.fillBackground());
    EXPECT_EQ(r.engine.backgroundColor(), SpriteEngine::kBlack);
    test::fillSurface(r.surface.get(), 0x123456);
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{0, 0, 63, 47}}));
    EXPECT_EQ(px(10, 10), 0x123456u) << "without fill the old pixels stay";
    EXPECT_EQ(px(1, 1), 0x0000FFu);
}

// Eighty small sprites a pixel apart all move: drawing eighty rectangles, each with its own descent
// through the tree, costs more than one repaint of the window, which leaves the same picture.
TEST_F(EngineUpdate, WhenRepaintingEverythingIsCheaperTheWindowIsRepaintedOnce) {
    std::vector<SpriteNode *> nodes;
    auto place = [&](RecordingEngine &engine, int32_t shift) {
        std::vector<SpriteNode *> added;
        for (int32_t row = 0; row < 8; ++row)
            for (int32_t column = 0; column < 10; ++column) {
                // Alternating red 8 x 6 and blue 4 x 4 sprites on a 6-pixel pitch, so red blocks
                // overlap their neighbours.
                SpriteResource *res = (row + column) % 2 ? red.get() : blue.get();
                auto *node = engine.engine.tree()->add(nullptr, std::make_unique<SpriteNode>(res, nullptr));
                node->setPosition(column * 6 + shift, row * 6);
                added.push_back(node);
            }
        return added;
    };
    nodes = place(r, 0);
    r.frame();
    for (SpriteNode *node : nodes) node->setPosition(node->localX() + 1, node->localY());
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{0, 0, 63, 47}}));
    // A fresh engine with the sprites placed already shifted gives the picture the single repaint
    // must match.
    RecordingEngine fresh(64, 48);
    place(fresh, 1);
    fresh.frame();
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(px(x, y), test::pixelAt(fresh.surface.get(), x, y)) << x << "," << y;

    // Without the background fill a larger repaint would draw nodes again over themselves.
    r.engine.clearBackground();
    r.frame();
    for (SpriteNode *node : nodes) node->setPosition(node->localX() + 1, node->localY());
    // Without fill the window is no longer taken as a whole, so several rectangles come back.
    EXPECT_GT(r.frame().size(), 1u);
}

// The engine weighs rectangles only while it draws a frame: those added between frames stay
// separate until then, and are weighed with the frame's own changes.
TEST_F(EngineUpdate, RectanglesAddedBetweenFramesAreWeighedWhenTheFrameIsDrawn) {
    for (int32_t row = 0; row < 8; ++row)
        for (int32_t column = 0; column < 10; ++column) addSprite(blue.get(), column * 6, row * 6);
    r.frame();
    for (int32_t i = 0; i < 40; ++i)
        r.engine.dirtyList().add(Rect{(i % 10) * 6, (i / 10) * 12, (i % 10) * 6 + 1, (i / 10) * 12 + 1});
    EXPECT_EQ(r.engine.dirtyList().count(), 40);
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{0, 0, 63, 47}}));
    // A few rectangles cost less than the window and are repainted as they are.
    r.engine.dirtyList().add(Rect{0, 0, 1, 1});
    r.engine.dirtyList().add(Rect{30, 30, 31, 31});
    // Two small rectangles cost less than the window and are repainted as they are.
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{0, 0, 1, 1}, {30, 30, 31, 31}}));
}

TEST_F(EngineUpdate, VideoModeChangeRepaintsTheNewWindowWithEveryNode) {
    SpriteNode *tiled = addSprite(blue.get(), 0, 10);
    tiled->setTileMode(TileHorizontal);
    addSprite(red.get(), 50, 30);
    r.engine.setBackground(0xFF001100u);
    r.frame();
    test::SurfacePtr bigger = test::screenSurface(100, 60);
    // Re-initialising on a 100 x 60 surface turns fill back on and resets the colour to black,
    // dropping the earlier background. The new window is then repainted whole.
    r.engine.initialise(bigger.get());
    EXPECT_EQ(r.engine.windowRect(), (Rect{0, 0, 99, 59}));
    EXPECT_TRUE(r.engine.fillBackground());
    EXPECT_EQ(r.engine.backgroundColor(), SpriteEngine::kBlack);
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{0, 0, 99, 59}}));
    EXPECT_EQ(test::pixelAt(bigger.get(), 50, 30), 0xFF0000u);
    // The horizontally tiled node now stretches to x = 99 of the new window.
    EXPECT_EQ(test::pixelAt(bigger.get(), 99, 10), 0x0000FFu) << "tiling follows the new window";
    EXPECT_EQ(tiled->bounds(), (Rect{0, 10, 99, 13}));
    EXPECT_EQ(test::pixelAt(bigger.get(), 80, 50), 0u);
    r.engine.initialise(r.surface.get());  // back before `bigger` goes away
}

TEST_F(EngineUpdate, RegionNodesDrawNothingButHaveBounds) {
    auto *region = tree.add(nullptr, std::make_unique<RegionNode>(20, 10));
    region->setPosition(5, 6);
    r.frame();
    // A 20 x 10 region at (5, 6) spans (5, 6) to (24, 15) inclusive, so (24, 15) hits and (25, 15)
    // misses.
    EXPECT_EQ(region->bounds(), (Rect{5, 6, 24, 15}));
    EXPECT_EQ(px(6, 7), 0u);
    EXPECT_TRUE(region->hitTest(24, 15, 0, nullptr));
    EXPECT_FALSE(region->hitTest(25, 15, 0, nullptr));
    // With the outline set, a point just inside the left edge still hits, but one further in does
    // not.
    region->setOutline(true);
    EXPECT_TRUE(region->hitTest(6, 12, 0, nullptr));
    EXPECT_FALSE(region->hitTest(12, 11, 0, nullptr));
    // A whole-area region takes the window's bounds.
    region->setWholeArea(true);
    r.frame();
    EXPECT_EQ(region->bounds(), (Rect{0, 0, 63, 47}));
}

TEST(SpriteEngineLifetime, PublishesItselfWhileAlive) {
    test::SurfacePtr s = test::screenSurface(8, 8);
    {
        SpriteEngine engine(s.get());
        // current() gives the live engine, and null once it is destroyed.
        EXPECT_EQ(SpriteEngine::current(), &engine);
        EXPECT_EQ(engine.screenWidth(), 8);
    }
    EXPECT_EQ(SpriteEngine::current(), nullptr);
}

TEST(SpriteEngineLifetime, EightBitSurfaceGetsBackgroundFillsOnly) {
    test::SurfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 8, 0, 0, 0, 0));
    ASSERT_TRUE(s);
    SpriteEngine engine(s.get());
    engine.setScreenUpdate(nullptr);
    auto res = test::solidSprite("s", 4, 4, 0xFFFFFF);
    engine.tree()->add(nullptr, std::make_unique<SpriteNode>(res.get(), nullptr));
    engine.draw();  // must not crash or draw
    // On an 8-bit surface draw only fills the background: pixel 0 holds the mapped black, not the
    // white sprite.
    EXPECT_EQ(static_cast<uint8_t *>(s->pixels)[0], uint8_t(SDL_MapRGB(s->format, 0, 0, 0)));
}

}  // namespace
}  // namespace tessary
