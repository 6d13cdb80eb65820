/*
 * Checks how world coordinates become drawn pixels and node positions. Covered are drawnPixel's
 * rounding and clamping, setPosition and setScreenPosition with the positions-changed flag,
 * setParent and removeParent keeping the screen place, and setBox refusing a side below its
 * minimum.
 */
#include <cmath>
#include <limits>

#include "actor_test_support.h"
#include "render/region_node.h"

namespace tessary::testing {
namespace {

using PositionTest = ActorTest;

// Values round up only when just under the next integer (9.97 → 10, 9.96 → 9); otherwise they
// floor, so 2.5 → 2, -2.5 → -3 and -0.3 → -1. Huge values and kNotPlaced clamp to kMaxCoordinate,
// and NaN gives 0.
TEST(DrawnPixel, RoundsOnTheFixedGridWithFloorBelowZero) {
    struct Case {
        double value;
        int32_t pixel;
    };
    const Case cases[] = {{9.97, 10},
                          {9.96, 9},
                          {-0.01, 0},
                          {-0.3, -1},
                          {0.0, 0},
                          {-1.0, -1},
                          {2.5, 2},
                          {-2.5, -3},
                          {1e300, TreeNode::kMaxCoordinate},
                          {-1e300, -TreeNode::kMaxCoordinate},
                          {kNotPlaced, TreeNode::kMaxCoordinate}};
    for (const Case &c : cases) EXPECT_EQ(ActorModel::drawnPixel(c.value), c.pixel) << c.value;
    EXPECT_EQ(ActorModel::drawnPixel(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_F(PositionTest, SetPositionMovesTheNodeAndComputesTheScreenPosition) {
    TestServices s(320, 200);
    Actor &a = *s.model.construct(RtString("box"), ActorKind::filledRegion, {});
    // The node gets drawnPixel of each coordinate, so -3.2 floors to -4.
    s.model.setPosition(a, 10.4, -3.2);
    EXPECT_EQ(a.vars().x, 10.4);
    EXPECT_EQ(a.node->localX(), 10);
    EXPECT_EQ(a.node->localY(), -4);
    // The axis sits at half the screen: world (10, -4) is screen (170, 96).
    EXPECT_EQ(a.vars().xscreen, 170);
    EXPECT_EQ(a.vars().yscreen, 96);

    EXPECT_TRUE(s.model.positionsChanged());
    s.model.clearPositionsChanged();
    // The walk clears the node's invalid mark, so the next check can see whether the repeated
    // setPosition sets it again.
    s.model.tree().walk();
    ASSERT_FALSE(a.node->invalid());
    s.model.setPosition(a, 10.4, -3.2);
    EXPECT_FALSE(a.node->invalid()) << "the same position marks nothing";
    EXPECT_FALSE(s.model.positionsChanged());

    // Screen (200, 150) minus the axis at (160, 100) gives world (40, 50).
    s.model.setScreenPosition(a, 200, 150);
    EXPECT_EQ(a.vars().x, 40);
    EXPECT_EQ(a.vars().y, 50);
    EXPECT_EQ(a.vars().xscreen, 200);
}

TEST_F(PositionTest, SetParentKeepsTheScreenPlaceAndRestartsThePath) {
    // A 0 × 0 screen puts the axis at the screen origin, so world and screen coordinates agree.
    TestServices s(0, 0);
    Actor &parent = *s.model.construct(RtString("ship"), ActorKind::filledRegion, {});
    Actor &child = *s.model.construct(RtString("gun"), ActorKind::filledRegion, {});
    s.model.setPosition(parent, 100, 50);
    s.model.setPosition(child, 130, 70);
    child.vars().pathxpos = 5;

    // 1 is returned when there is no parent to set.
    EXPECT_EQ(s.model.setParent(child, nullptr), 1);
    EXPECT_EQ(s.model.setParent(child, &parent), 3);
    EXPECT_EQ(child.parent, parent.serial);
    EXPECT_EQ(child.node->parent(), parent.node);
    // The child's world (130, 70) under the parent at (100, 50) becomes local (30, 20). The path
    // origin moves with it and path progress restarts at 0.
    EXPECT_EQ(child.vars().x, 30);
    EXPECT_EQ(child.vars().y, 20);
    EXPECT_EQ(child.pathOriginX, 30);
    EXPECT_EQ(child.vars().pathxpos, 0);
    EXPECT_EQ(s.model.setParent(child, &parent), 3) << "already the parent";

    // A loop is refused and changes nothing.
    EXPECT_EQ(s.model.setParent(parent, &child), 2);
    EXPECT_EQ(s.model.setParent(parent, &parent), 2);
    EXPECT_EQ(parent.parent, s.axisActor());

    s.model.removeParent(child);
    EXPECT_EQ(child.parent, s.axisActor());
    EXPECT_EQ(child.node->parent(), s.axis().node);
    EXPECT_EQ(child.vars().x, 130);
    EXPECT_EQ(child.vars().y, 70);
}

// The second setBox asks for width 10, which is below the minimum, so x and width keep 5 and 40.
// The height of 50 is accepted, so y and height take the new 200 and 50.
TEST_F(PositionTest, RegionBoxesKeepAnAxisWhoseSideIsBelowTheMinimum) {
    TestServices s;
    Actor &zone = *s.model.construct(RtString("zone"), ActorKind::filledRegion, {});
    s.model.setBox(zone, 5, 6, 40, 30);
    s.model.setBox(zone, 100, 200, 10, 50);
    auto *box = static_cast<RegionNode *>(zone.node);
    EXPECT_EQ(zone.vars().x, 5);
    EXPECT_EQ(box->width(), 40);
    EXPECT_EQ(zone.vars().y, 200);
    EXPECT_EQ(box->height(), 50);
    EXPECT_EQ(zone.vars().height, 50);
}

}  // namespace
}  // namespace tessary::testing
