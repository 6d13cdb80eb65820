/*
 * Exercises SpriteNode across its behaviours. Stepping advances frames relative to the game rate
 * and moves the node by each frame's step. Actions and frames are chosen and clamped, and the
 * tests check which areas repaint and what clones copy. Tiling in each mode must repeat the frame
 * over the window in both drawn pixels and hit tests, hit tests must refuse in given cases, and
 * extreme steps and offsets must saturate. Most tests build a small resource through the shared
 * test helpers, then either call the node directly or add it to a RecordingEngine's tree and
 * render frames into its surface.
 */
#include "render/sprite_node.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/image_tree.h"
#include "tree_test_support.h"

namespace tessary {
namespace {

using test::RecordingEngine;

// Frames of distinct sizes so that the shown frame can be told from the bounds; frame i steps by (i + 1, 10 * i).
std::unique_ptr<SpriteResource> walker(int32_t frames, int16_t frameRate) {
    // Three actions with ids 10, 20 and 30: "walk" with the requested frame count and rate,
    // "short" with red frames of 3 × 3 and 4 × 4, and "empty" with none.
    auto resource = std::make_unique<SpriteResource>(RtString("walker"), 1);
    std::vector<SpriteFrame> list;
    for (int32_t i = 0; i < frames; ++i) list.push_back(test::solidFrame(2 + i, 2, 0x00FF00, 0, 0, i + 1, 10 * i));
    resource->addAction(test::action("walk", 10, std::move(list), frameRate));
    std::vector<SpriteFrame> two;
    two.push_back(test::solidFrame(3, 3, 0xFF0000));
    two.push_back(test::solidFrame(4, 4, 0xFF0000));
    resource->addAction(test::action("short", 20, std::move(two)));
    resource->addAction(test::action("empty", 30, {}));
    return resource;
}

struct RateCase {
    int16_t frameRate;
    double gameRate;
    std::vector<int> advancingCalls;  // 1-based, within the first `calls`
    int calls;
};

class SpriteStepRate : public testing::TestWithParam<RateCase> {};

// One call per game frame, as the fixed clock delivers them.
TEST_P(SpriteStepRate, AdvancesOnTheExpectedCalls) {
    const RateCase &c = GetParam();
    // A hundred frames keep every case below from wrapping within its calls.
    auto resource = walker(100, c.frameRate);
    SpriteNode node(resource.get(), nullptr);
    std::vector<int> advanced;
    for (int call = 1; call <= c.calls; ++call) {
        int32_t before = node.frameIndex();
        node.step(true, c.gameRate);
        // A call counts as advancing only when frameIndex changes.
        if (node.frameIndex() != before) advanced.push_back(call);
    }
    EXPECT_EQ(advanced, c.advancingCalls);
}

INSTANTIATE_TEST_SUITE_P(Rates, SpriteStepRate,
                         testing::Values(RateCase{30, 30, {1, 2, 3, 4, 5, 6}, 6},  // equal to the game rate: every call
                                         RateCase{0, 30, {1, 2, 3, 4, 5, 6}, 6},   // unset means 30
                                         RateCase{15, 30, {1, 3, 5, 7}, 8},        // half: every second call
                                         RateCase{10, 30, {1, 4, 7}, 9},           // a third
                                         RateCase{90, 30, {1, 2, 3, 4}, 4},        // above the game rate: once per call
                                         RateCase{-10000, 32, {1, 33, 65}, 70},    // one frame per second
                                         RateCase{-5000, 10, {1, 21, 41}, 50},     // one frame every two seconds
                                         RateCase{30, 0, {1, 2, 3}, 3}));  // a game rate of 0 cannot divide by zero

TEST(SpriteStep, UnsetFrameRateBecomesThirtyOnFirstUse) {
    auto resource = walker(4, 0);
    SpriteNode node(resource.get(), nullptr);
    node.step(true, 60);
    EXPECT_EQ(node.action()->frameRate, 30);
    // 0.5 is the converted rate 30 over the game rate 60.
    EXPECT_DOUBLE_EQ(node.stepClock(), 0.5);
}

TEST(SpriteStep, ForwardMovesByTheShownFrameAndReportsTheLastFrame) {
    auto resource = walker(4, 30);
    SpriteNode node(resource.get(), nullptr);
    node.setPosition(100, 200);
    node.setFrame(2);
    // The move is frame 2's step (3, 20), the frame being left, and true reports arriving at the
    // last frame.
    EXPECT_TRUE(node.step(true, 30));  // frame 2 -> 3, the last
    EXPECT_EQ(node.frameIndex(), 3);
    EXPECT_EQ(node.localX(), 103);
    EXPECT_EQ(node.localY(), 220);
    EXPECT_FALSE(node.step(true, 30));  // wraps to 0
    EXPECT_EQ(node.frameIndex(), 0);
    // Wrapping from 3 to 0 moves by frame 3's step (4, 30) and returns false.
    EXPECT_EQ(node.localX(), 107);
    EXPECT_EQ(node.localY(), 250);
}

TEST(SpriteStep, BackwardMovesBackAndReportsFrameZero) {
    auto resource = walker(4, 30);
    SpriteNode node(resource.get(), nullptr);
    node.setFrame(1);
    EXPECT_TRUE(node.step(false, 30));  // 1 -> 0
    EXPECT_EQ(node.frameIndex(), 0);
    // Going back subtracts the step of the frame being left, frame 1's (2, 10); true here reports
    // reaching frame 0.
    EXPECT_EQ(node.localX(), -2);
    EXPECT_EQ(node.localY(), -10);
    EXPECT_FALSE(node.step(false, 30));  // 0 -> 3
    EXPECT_EQ(node.frameIndex(), 3);
    // Leaving frame 0 backwards subtracts its step (1, 0), and wrapping to 3 returns false.
    EXPECT_EQ(node.localX(), -3);
    EXPECT_FALSE(node.step(false, 30));  // 3 -> 2
    EXPECT_EQ(node.frameIndex(), 2);
}

TEST(SpriteStep, SingleFrameActionMovesButNeverEnds) {
    auto resource = walker(1, 30);
    SpriteNode node(resource.get(), nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(node.step(true, 30));
        EXPECT_EQ(node.frameIndex(), 0);
    }
    // Three forward steps of frame 0's (1, 0); the backward step then takes one away.
    EXPECT_EQ(node.localX(), 3);
    EXPECT_FALSE(node.step(false, 30));
    EXPECT_EQ(node.localX(), 2);
}

TEST(SpriteStep, NodesWithoutFramesOrActionsDoNothing) {
    auto resource = walker(2, 30);
    SpriteNode empty(resource.get(), nullptr);
    empty.setAction("empty");
    EXPECT_FALSE(empty.step(true, 30));
    EXPECT_EQ(empty.localX(), 0);
    // With no frames the node has an empty frame rectangle and does not move.
    EXPECT_EQ(empty.frameRect(), Rect::emptyRect());

    SpriteResource none(RtString("none"), 2);
    SpriteNode bare(&none, nullptr);
    EXPECT_EQ(bare.action(), nullptr);
    EXPECT_FALSE(bare.step(true, 30));
    // Without any action, setFrame is ignored and the index stays 0.
    bare.setFrame(5);
    EXPECT_EQ(bare.frameIndex(), 0);
    EXPECT_FALSE(bare.hitTest(0, 0, 0, nullptr));
}

TEST(SpriteFrames, SetFrameClampsAndActionsKeepAValidFrame) {
    auto resource = walker(4, 30);
    SpriteNode node(resource.get(), nullptr);
    EXPECT_EQ(node.action()->name, "walk");
    // Indices clamp to 0 … frameCount − 1, so 99 gives 3 and −5 gives 0.
    node.setFrame(99);
    EXPECT_EQ(node.frameIndex(), 3);
    node.setFrame(-5);
    EXPECT_EQ(node.frameIndex(), 0);
    node.setFrame(3);
    // Frame 3 does not exist in a two-frame action, so it clamps to 1.
    node.setAction("short");  // two frames: shows its last
    EXPECT_EQ(node.action()->name, "short");
    EXPECT_EQ(node.frameIndex(), 1);
    // Unknown names and ids leave the current action in place.
    node.setAction("missing");
    EXPECT_EQ(node.action()->name, "short");
    node.setActionById(10);
    EXPECT_EQ(node.action()->name, "walk");
    node.setActionById(12345);
    EXPECT_EQ(node.action()->name, "walk");
}

TEST(SpriteFrames, ChangingTheFrameRepaintsOldAndNewAreas) {
    RecordingEngine r(40, 30);
    auto resource = walker(4, 30);
    auto *node = r.engine.tree()->add(nullptr, std::make_unique<SpriteNode>(resource.get(), nullptr));
    node->setPosition(5, 5);
    r.frame();
    // Frame 0 is 2 × 2 at (5, 5) to (6, 6) and frame 3 is 5 × 2 at (5, 5) to (9, 6); the repainted
    // coverage is exactly their union.
    node->setFrame(3);  // 2 x 2 -> 5 x 2
    EXPECT_EQ(test::coverage(r.frame(), 40, 30), test::coverage({{5, 5, 9, 6}}, 40, 30));
    node->setAction("walk");  // already shown: no change
    node->setFrame(3);
    // Selecting the shown action and frame again must not dirty anything.
    EXPECT_TRUE(r.frame().empty());
}

TEST(SpriteFrames, CloneShowsTheSameActionAndFrame) {
    auto resource = walker(4, 30);
    SpriteNode node(resource.get(), nullptr);
    node.setAction("short");
    node.setFrame(1);
    node.setPosition(7, 8);
    std::unique_ptr<TreeNode> copy = node.clone();
    SpriteNode *sprite = copy->asSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->spriteResource(), resource.get());
    EXPECT_EQ(sprite->action()->name, "short");
    EXPECT_EQ(sprite->frameIndex(), 1);
    // The clone shares the resource, action and frame index but not the position, which stays 0.
    EXPECT_EQ(sprite->localX(), 0);
}

class SpriteTiling : public testing::Test {
protected:
    SpriteTiling() : r(50, 40) {
        // A 6 x 4 tile, hot spot in its middle: left half red, right half blue.
        auto res = std::make_unique<SpriteResource>(RtString("tile"), 1);
        std::vector<test::TestSegment> row{
            {0, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}}};
        std::vector<SpriteFrame> frames;
        frames.push_back(test::segmentFrame(6, {row, row, row, row}, -3, -2));
        res->addAction(test::action("a", 1, std::move(frames)));
        tile = std::move(res);
        node = r.engine.tree()->add(nullptr, std::make_unique<SpriteNode>(tile.get(), nullptr));
        node->setPosition(20, 17);  // frame covers (17, 15)-(22, 18)
    }
    uint32_t expected(int32_t x) const {
        // Adding 6 before the second modulo keeps columns left of 17 in range: x = 0 gives −17 % 6
        // = −5, then 1, a red column.
        int32_t column = ((x - 17) % 6 + 6) % 6;
        return column < 3 ? 0xFF0000u : 0x0000FFu;
    }

    RecordingEngine r;
    std::unique_ptr<SpriteResource> tile;
    SpriteNode *node;
};

TEST_F(SpriteTiling, HorizontalTilingCoversTheWindowWidth) {
    node->setTileMode(TileHorizontal);
    r.frame();
    // Horizontal tiling widens the bounds to the window's full width but keeps the frame's rows 15
    // to 18.
    EXPECT_EQ(node->bounds(), (Rect{0, 15, 49, 18}));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            // Outside those rows the surface keeps 0.
            uint32_t want = (y >= 15 && y <= 18) ? expected(x) : 0u;
            ASSERT_EQ(test::pixelAt(r.surface.get(), x, y), want) << x << "," << y;
        }
}

struct TilePlacement {
    int32_t x, y, offsetX, offsetY;
};

class SpriteTilingBoth : public testing::TestWithParam<TilePlacement> {};

// Every repainted pixel shows the frame column and row it falls on when the picture repeats
// from the node's frame rectangle, whatever part of the window is repainted.
TEST_P(SpriteTilingBoth, RepaintedAreasShowThePeriodicPicture) {
    const TilePlacement &p = GetParam();
    const int32_t w = 5, h = 3;
    auto res = std::make_unique<SpriteResource>(RtString("tile"), 1);
    std::vector<std::vector<test::TestSegment>> lines;
    for (int32_t row = 0; row < h; ++row) {
        std::vector<uint32_t> pixels;
        // Each frame pixel holds a distinct opaque value, row × 16 + column + 1, so row 2, column
        // 4 is 37 and a misplaced pixel cannot match.
        for (int32_t column = 0; column < w; ++column) pixels.push_back(0xFF000000u | uint32_t(row * 16 + column + 1));
        lines.push_back({{0, pixels}});
    }
    std::vector<SpriteFrame> frames;
    frames.push_back(test::segmentFrame(w, lines, p.offsetX, p.offsetY));
    res->addAction(test::action("a", 1, std::move(frames)));
    RecordingEngine r(47, 31);
    SpriteNode *node = r.engine.tree()->add(nullptr, std::make_unique<SpriteNode>(res.get(), nullptr));
    node->setPosition(p.x, p.y);
    node->setTileMode(TileBoth);
    auto expected = [&](int32_t x, int32_t y) {
        // The double modulo maps any window position, left of or above the frame included, to a
        // frame column and row. For placement (−9, 40, −4, −2), window x 0 gives (0 + 9 + 4) % 5 =
        // 3.
        int32_t column = ((x - p.x - p.offsetX) % w + w) % w, row = ((y - p.y - p.offsetY) % h + h) % h;
        return uint32_t(row * 16 + column + 1);
    };
    r.frame();
    EXPECT_EQ(node->bounds(), (Rect{0, 0, 46, 30}));
    // The whole window, an inner area, one pixel and the bottom-right corner are each repainted
    // alone.
    for (const Rect &area : {Rect{0, 0, 46, 30}, Rect{11, 7, 19, 13}, Rect{24, 4, 24, 4}, Rect{36, 20, 46, 30}}) {
        // Refilling with a value no frame pixel has makes any pixel the repaint skips fail.
        test::fillSurface(r.surface.get(), 0xABCDEF);
        r.engine.dirtyList().add(area);
        r.frame();
        for (int32_t y = area.y0; y <= area.y1; ++y)
            for (int32_t x = area.x0; x <= area.x1; ++x)
                ASSERT_EQ(test::pixelAt(r.surface.get(), x, y), expected(x, y)) << area << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, SpriteTilingBoth,
                         testing::Values(TilePlacement{20, 17, 0, 0}, TilePlacement{24, 16, 0, 0},
                                         TilePlacement{23, 17, -3, -2}, TilePlacement{-7, -5, 0, 0},
                                         TilePlacement{-9, 40, -4, -2}, TilePlacement{100, -61, -1, 0}));

TEST_F(SpriteTiling, VerticalTilingCoversTheWindowHeight) {
    node->setTileMode(TileVertical);
    r.frame();
    EXPECT_EQ(node->bounds(), (Rect{17, 0, 22, 39}));
    for (int32_t y = 0; y < 40; ++y) {
        // Columns 17 and 22 are the frame's first and last, red and blue, on every row; 16 and 23
        // stay 0.
        ASSERT_EQ(test::pixelAt(r.surface.get(), 17, y), 0xFF0000u) << y;
        ASSERT_EQ(test::pixelAt(r.surface.get(), 22, y), 0x0000FFu) << y;
        ASSERT_EQ(test::pixelAt(r.surface.get(), 16, y), 0u) << y;
        ASSERT_EQ(test::pixelAt(r.surface.get(), 23, y), 0u) << y;
    }
}

TEST_F(SpriteTiling, HitTestsWrapAlongTiledAxes) {
    // Make one pixel transparent: column 1 of the frame (window x 18, 24, 30, ... and 12, 6, 0).
    auto res = std::make_unique<SpriteResource>(RtString("holey"), 2);
    // Column 1 has alpha 0, so within each 6-wide repetition from x = 17 the points 18, 24, 30,
    // 48, 12, 6 and 0 miss.
    std::vector<test::TestSegment> line{{0, {0xFFFFFFFF, 0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}}};
    std::vector<SpriteFrame> frames;
    frames.push_back(test::segmentFrame(6, {line, line, line, line}, -3, -2));
    res->addAction(test::action("a", 1, std::move(frames)));
    SpriteNode *holey = r.engine.tree()->add(nullptr, std::make_unique<SpriteNode>(res.get(), nullptr));
    holey->setPosition(20, 17);
    holey->setTileMode(TileHorizontal);
    r.frame();
    std::vector<ImageNode *> hits;
    // A hit appends the node to the list passed in.
    EXPECT_TRUE(holey->hitTest(17, 15, 0, &hits));
    EXPECT_EQ(hits, std::vector<ImageNode *>{holey});
    for (int32_t x : {18, 24, 30, 48, 12, 6, 0}) EXPECT_FALSE(holey->hitTest(x, 16, 0, nullptr)) << x;
    for (int32_t x : {19, 23, 29, 49, 11, 1, 5}) EXPECT_TRUE(holey->hitTest(x, 16, 0, nullptr)) << x;
    // Horizontal tiling repeats columns only, so row 19, below rows 15 to 18, misses.
    EXPECT_FALSE(holey->hitTest(19, 19, 0, nullptr)) << "below the row";
    holey->setTileMode(TileNone);
    // Untiled, the frame spans only columns 17 to 22, so 29 misses.
    EXPECT_FALSE(holey->hitTest(29, 16, 0, nullptr)) << "outside the untiled frame";
    r.engine.tree()->removeNode(holey);
}

TEST(SpriteHitTest, RefusesHiddenTransparentAndUntestableNodes) {
    RecordingEngine r(30, 30);
    auto res = test::solidSprite("s", 4, 4, 0xFFFFFF, -2, -2);
    ImageTree &tree = *r.engine.tree();
    TreeNode *parent = tree.addNode(nullptr, std::make_unique<TreeNode>());
    SpriteNode *node = tree.add(parent, std::make_unique<SpriteNode>(res.get(), nullptr));
    // The frame's offset (−2, −2) puts it at (8, 8) to (11, 11), so x = 12 is just outside.
    node->setPosition(10, 10);
    r.frame();
    EXPECT_TRUE(node->hitTest(8, 8, 0, nullptr));
    EXPECT_TRUE(node->hitTest(11, 11, 0, nullptr));
    EXPECT_FALSE(node->hitTest(12, 11, 0, nullptr));
    // A hidden parent makes its child refuse hit tests.
    parent->setVisible(0);
    EXPECT_FALSE(node->hitTest(10, 10, 0, nullptr));
    parent->setVisible(1);
    node->setHitTestable(false);
    EXPECT_FALSE(node->hitTest(10, 10, 0, nullptr));
    node->setHitTestable(true);
    ColorTransform invisible;
    // A transform with alpha 0 also makes the node refuse.
    invisible.set(255, 0, 255, 0, 255, 0, 0);
    node->setColorTransform(invisible);
    r.frame();
    EXPECT_FALSE(node->hitTest(10, 10, 0, nullptr));
}

TEST(SpriteHitTest, FramePointTestSkipsTransparentPixelsAndGaps) {
    // The frame is 8 wide with offset −1, so point x tests column x + 1. Segment 0 holds an opaque
    // and an alpha-0 pixel, and segment 5 one pixel of alpha 0x80, which still counts as a hit.
    SpriteFrame frame = test::segmentFrame(8, {{{0, {0xFF000000, 0x00000000}}, {5, {0x80FFFFFF}}}}, -1, 0);
    EXPECT_TRUE(framePointTest(frame, -1, 0));  // column 0, opaque
    EXPECT_FALSE(framePointTest(frame, 0, 0));  // column 1, alpha 0
    EXPECT_FALSE(framePointTest(frame, 2, 0));  // column 3, gap
    EXPECT_TRUE(framePointTest(frame, 4, 0));   // column 5, half transparent
    EXPECT_FALSE(framePointTest(frame, 7, 0));  // column 8, outside
    EXPECT_FALSE(framePointTest(frame, 0, 1));  // below
}

TEST(SpriteNodeSafety, HugeOffsetsAndStepsSaturate) {
    auto resource = std::make_unique<SpriteResource>(RtString("odd"), 1);
    std::vector<SpriteFrame> frames;
    // The next two values sit near the 32-bit limits and the step is INT32_MAX, INT32_MIN.
    frames.push_back(test::solidFrame(2, 2, 0xFFFFFF, INT32_MAX - 1, INT32_MIN + 1, INT32_MAX, INT32_MIN));
    resource->addAction(test::action("a", 1, std::move(frames), 30));
    RecordingEngine r(20, 20);
    SpriteNode *node = r.engine.tree()->add(nullptr, std::make_unique<SpriteNode>(resource.get(), nullptr));
    node->setPosition(100, -100);
    node->step(true, 30);
    // Adding the step saturates at ±kMaxCoordinate instead of wrapping around.
    EXPECT_EQ(node->localX(), TreeNode::kMaxCoordinate);
    EXPECT_EQ(node->localY(), -TreeNode::kMaxCoordinate);
    r.frame();
    // The saturated node lies outside the window, so it neither intersects it nor hits.
    EXPECT_FALSE(node->bounds().intersects(r.engine.windowRect()));
    EXPECT_FALSE(node->hitTest(0, 0, 0, nullptr));
}

}  // namespace
}  // namespace tessary
