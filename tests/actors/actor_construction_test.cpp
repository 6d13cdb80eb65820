/*
 * Checks what construct and activate build for each actor kind. This covers the starting script
 * record and its byte-equal shadow, clone naming while stopped and while running, and names cut
 * short in the record but kept whole in the registry. It also covers node depths, boxes and cursor
 * for the view, regions, canvas and axis, and how activation moves an actor from the loaded to the
 * started tables and posts startProcessing. Each test builds its own TestServices.
 */
#include <algorithm>
#include <cstring>

#include "actor_test_support.h"
#include "render/region_node.h"
#include "render/sprite_node.h"

namespace tessary::testing {
namespace {

using ConstructionTest = ActorTest;

TEST_F(ConstructionTest, NewActorHasNotPlacedValuesAndKindDefaults) {
    TestServices s;
    // An empty shape leaves an animated actor unplaced and without a node. Its sprite is already
    // taken once.
    Actor &a = *s.model.construct(RtString("hero"), ActorKind::animated, {});
    const ScriptActorRecord &v = a.vars();
    EXPECT_EQ(v.x, kNotPlaced);
    EXPECT_EQ(v.y, kNotPlaced);
    EXPECT_EQ(v.angle, kAngleNeverComputed);
    EXPECT_EQ(v.animindex, -1);
    EXPECT_STREQ(v.name, "hero");
    EXPECT_STREQ(v.clonename, "hero.0");
    EXPECT_EQ(a.parent, s.axisActor());
    EXPECT_EQ(a.followMouseAxis, NoneAxis);
    EXPECT_EQ(a.framesToAnimate, -1);
    EXPECT_EQ(a.eventMask, kEventAll);
    EXPECT_EQ(a.collisionEnabled, 1);
    // Animated actors get their node with their first animation.
    EXPECT_EQ(a.node, nullptr);
    ASSERT_NE(a.sprite, nullptr);
    EXPECT_EQ(a.sprite->useCount, 1);
    // The shadow starts equal to the record (a byte copy, padding included).
    const auto *record = reinterpret_cast<const unsigned char *>(a.variables.record);
    const auto *shadow = reinterpret_cast<const unsigned char *>(a.shadowVariables.record);
    EXPECT_TRUE(std::equal(record, record + sizeof(ScriptActorRecord), shadow));
    // Both the clone name and the plain name find the new actor in the loaded table.
    EXPECT_EQ(s.actors().loaded(RtString("hero.0")), a.serial);
    EXPECT_EQ(s.actors().loaded(RtString("hero")), a.serial);
}

TEST_F(ConstructionTest, ViewRegionsAndCanvasGetTheirBoxesDepthsAndCursor) {
    TestServices s(320, 200);
    Actor &view = s.view();
    EXPECT_TRUE(view.isView);
    EXPECT_EQ(view.collisionEnabled, 0);
    EXPECT_EQ(view.node->depth(), kViewDepth);
    EXPECT_EQ(static_cast<RegionNode *>(view.node)->width(), 320);
    // With a 320 by 200 screen, the view's x is -320/2 = -160 and its pathOriginY is -200/2 =
    // -100.
    EXPECT_EQ(view.vars().x, -160);
    EXPECT_EQ(view.pathOriginY, -100);

    Actor &outline = *s.model.construct(RtString("zone"), ActorKind::outlinedRegion, {});
    auto *box = static_cast<RegionNode *>(outline.node);
    // The region was built with an empty shape and still gets a box 200 wide.
    EXPECT_EQ(box->width(), 200);
    EXPECT_TRUE(box->outline());
    EXPECT_EQ(outline.node->depth(), kRegionDepth);
    EXPECT_EQ(outline.cursor.image, "volpcursorMao.bmp");
    EXPECT_EQ(outline.cursor.hotX, 7);
    EXPECT_EQ(outline.cursor.set, 0);
    Actor &filled = *s.model.construct(RtString("area"), ActorKind::filledRegion, {});
    EXPECT_FALSE(static_cast<RegionNode *>(filled.node)->outline());

    s.nextDepth_ = 7;
    Actor &canvas = *s.model.construct(RtString("paper"), ActorKind::canvas, ActorShape{kNoActor, 50, 40, false, {}});
    // A canvas takes depth kNodeDepthBase + nextDepth_ (7 here) without advancing nextDepth_. Its
    // 50 by 40 box gives an area of 2000.
    EXPECT_EQ(canvas.node->depth(), kNodeDepthBase + 7);
    EXPECT_EQ(s.model.width(canvas), 50);
    EXPECT_EQ(s.model.area(canvas), 2000);
    EXPECT_EQ(s.nextDepth_, 7);
}

TEST_F(ConstructionTest, CloneIndexesCountUpWhileStoppedAndAreZeroWhileRunning) {
    TestServices s;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.push_back(s.model.construct(RtString("coin"), ActorKind::animated, {})->cloneName.str());
    // While stopped, clone indexes count 0, 1, 2. While running, every copy is ".0" and the lookup
    // answers the latest one.
    EXPECT_EQ(names, (std::vector<std::string>{"coin.0", "coin.1", "coin.2"}));

    s.gameMode_ = true;
    Actor &a = *s.model.construct(RtString("spark"), ActorKind::animated, {});
    Actor &b = *s.model.construct(RtString("spark"), ActorKind::animated, {});
    EXPECT_EQ(a.cloneName, "spark.0");
    EXPECT_EQ(b.cloneName, "spark.0");
    // The clone name finds the one registered last.
    EXPECT_EQ(s.actors().loaded(RtString("spark.0")), b.serial);
}

TEST_F(ConstructionTest, LongNamesAreCutInTheRecordButKeptWholeInTheRegistry) {
    TestServices s;
    std::string longName(60, 'n');
    Actor &a = *s.model.construct(RtString(longName.c_str()), ActorKind::animated, {});
    // A 60-character name is cut to the record's field size minus one, and the last byte stays the
    // terminator.
    EXPECT_EQ(std::strlen(a.vars().name), size_t(kActorNameSize - 1));
    EXPECT_EQ(std::strlen(a.vars().clonename), size_t(kCloneNameSize - 1));
    EXPECT_EQ(a.vars().name[kActorNameSize - 1], 0);
    EXPECT_EQ(s.actors().loaded(RtString((longName + ".0").c_str())), a.serial);
    EXPECT_EQ(a.cloneName.str(), longName + ".0");
}

TEST_F(ConstructionTest, AxisIsTheWorldRootWithTheLinksLayer) {
    TestServices s(320, 200);
    Actor &axis = s.axis();
    EXPECT_EQ(axis.kind, ActorKind::axis);
    EXPECT_EQ(axis.parent, kNoActor);
    EXPECT_EQ(static_cast<RegionNode *>(axis.node)->width(), 1000);
    // The axis sits at half the 320 by 200 screen, (160, 100).
    EXPECT_EQ(axis.node->localX(), 160);
    EXPECT_EQ(axis.node->localY(), 100);
    TreeNode *links = s.model.tree().findByName("tsyActivationEventsCanvas");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->parent(), axis.node);
    EXPECT_EQ(links->depth(), kRegionDepth);
    // The links layer never answers hit tests.
    EXPECT_FALSE(links->hitTest(links->screenX() + 5, links->screenY() + 5, 0, nullptr));
    // "Axis" is reserved: it never names an actor in the lookup tables.
    EXPECT_EQ(s.actors().loaded(RtString("Axis")), kNoActor);
}

TEST_F(ConstructionTest, ActivationMovesToTheStartedTablesAndHandsTheNameOn) {
    TestServices s;
    Actor &first = *s.model.construct(RtString("bat"), ActorKind::animated, {});
    Actor &second = *s.model.construct(RtString("bat"), ActorKind::animated, {});
    ASSERT_EQ(s.actors().loaded(RtString("bat")), second.serial);
    s.model.activate(second);
    // Activating moves "bat.1" to the started tables. The plain name in the loaded table falls
    // back to the first bat, and one startProcessing request is posted for the activated actor.
    EXPECT_TRUE(second.active);
    EXPECT_EQ(s.actors().started(RtString("bat.1")), second.serial);
    EXPECT_EQ(s.actors().started(RtString("bat")), second.serial);
    EXPECT_EQ(s.actors().loaded(RtString("bat.1")), kNoActor);
    // The other loaded actor of the name now answers to it.
    EXPECT_EQ(s.actors().loaded(RtString("bat")), first.serial);
    ASSERT_EQ(s.posted.size(), 1u);
    EXPECT_EQ(s.posted[0].codeA, int32_t(DeferredCode::startProcessing));
    EXPECT_EQ(s.posted[0].actor, second.serial);
}

}  // namespace
}  // namespace tessary::testing
