// Activation regions: the "tsyRegion" actors made from the region records and the default region,
// and the view scrolling over them creating, deleting and re-creating their members.
#include <algorithm>

#include "actor_test_support.h"
#include "render/tree_node.h"

namespace tessary::testing {
namespace {

class RegionTest : public ActorTest {
protected:
    RegionTest() : s(160, 120) {
        s.gameMode_ = true;
        s.embedded_ = true;
        s.addSprite("Left", {{"still", 1}});
        s.addSprite("Right", {{"still", 1}});
        s.setGame(29, {placed("Left", 20, 20), placed("Right", 220, 20)});
        viewTo(0, 0);
    }

    static StoredActorRecord placed(const char *name, int32_t x, int32_t y) {
        StoredActorRecord r = storedActor(name);
        r.animations = {plainAnimation("still")};
        r.initialAnimation = RtString("still");
        r.originX = x;
        r.originY = y;
        return r;
    }
    static RegionRecord region(int32_t x, int32_t y, int32_t w, int32_t h, const std::vector<const char *> &keys,
                               bool current = false) {
        RegionRecord r{x, y, w, h, current, {}};
        for (const char *key : keys) r.memberKeys.push_back(RtString(key));
        return r;
    }

    void viewTo(double x, double y) { s.model.setPosition(s.view(), x, y); }
    // One frame's worth of what regions depend on: every actor's in-view check, then the check.
    void frame() {
        for (ActorSerial serial : s.actors().allActors()) s.model.updateActor(serial);
        s.model.checkRegions();
    }
    Actor *named(const char *name) {
        ActorSerial serial = s.actors().started(RtString(name));
        return serial == kNoActor ? nullptr : s.model.actor(serial);
    }

    // The actors whose deletion has been queued.
    std::vector<ActorSerial> queuedDeletions() const {
        std::vector<ActorSerial> list;
        for (const DeferredOperation &op : s.posted)
            if (op.codeA == int32_t(DeferredCode::destroy)) list.push_back(op.actor);
        return list;
    }

    TestServices s;
};

TEST_F(RegionTest, RecordsBecomeRegionActorsTheMouseNeverFinds) {
    // A side below the minimum box of placed regions is kept as stored.
    s.model.loadRegions({region(0, 0, 160, 120, {"Left.0"}), region(-40, 300, 10, 5000, {}, true)});
    std::vector<ActorSerial> regions = s.model.regionActors();
    ASSERT_EQ(regions.size(), 2u);
    struct Expected {
        int32_t x, y, width, height;
    } expected[] = {{0, 0, 160, 120}, {-40, 300, 10, 5000}};
    for (size_t i = 0; i < regions.size(); ++i) {
        Actor &r = s.actor(regions[i]);
        EXPECT_TRUE(r.name == "tsyRegion");
        EXPECT_TRUE(r.isKind(ActorKind::outlinedRegion));
        EXPECT_TRUE(r.isRegion);
        EXPECT_FALSE(r.active);
        ASSERT_NE(r.node, nullptr);
        EXPECT_FALSE(r.node->hitTestable());
        EXPECT_EQ(r.node->localX(), expected[i].x) << i;
        EXPECT_EQ(r.node->localY(), expected[i].y) << i;
        EXPECT_EQ(r.boxWidth, expected[i].width) << i;
        EXPECT_EQ(r.boxHeight, expected[i].height) << i;
    }
    EXPECT_EQ(s.model.currentRegion(), regions[1]);
}

TEST_F(RegionTest, ScrollingAwayDeletesMembersAndScrollingBackMakesThemAgain) {
    s.model.loadRegions({region(0, 0, 160, 120, {"Left.0"}, true), region(200, 0, 160, 120, {"Right.0"})});
    std::vector<ActorSerial> regions = s.model.regionActors();
    frame();
    Actor *left = named("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->regions, std::vector<ActorSerial>{regions[0]});
    EXPECT_EQ(named("Right"), nullptr) << "the second region is not under the view";
    EXPECT_EQ(s.model.currentRegion(), regions[0]);
    ActorSerial firstLeft = left->serial;

    viewTo(200, 0);
    frame();
    EXPECT_EQ(s.model.actor(firstLeft), nullptr) << "out of view and in no region any more";
    Actor *right = named("Right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->regions, std::vector<ActorSerial>{regions[1]});
    EXPECT_EQ(s.model.currentRegion(), regions[1]);

    viewTo(0, 0);
    frame();
    EXPECT_EQ(named("Right"), nullptr);
    left = named("Left");
    ASSERT_NE(left, nullptr) << "made again from its record";
    EXPECT_NE(left->serial, firstLeft);
    EXPECT_TRUE(left->active);
    // Nothing posted: region members are never deleted for being out of view.
    EXPECT_TRUE(queuedDeletions().empty());
}

TEST_F(RegionTest, AMemberInViewOutlivesItsRegionThenGoesWhenItLeavesTheView) {
    s.model.loadRegions({region(0, 0, 160, 120, {"Left.0"}, true), region(100, 0, 160, 120, {})});
    frame();
    Actor *left = named("Left");
    ASSERT_NE(left, nullptr);
    // The view moves on to the second region only; the actor moves with it and stays in view.
    viewTo(170, 0);
    s.model.setPosition(*left, 200, 20);
    frame();
    ASSERT_EQ(named("Left"), left);
    EXPECT_TRUE(left->regions.empty());
    EXPECT_TRUE(queuedDeletions().empty());
    // Now it leaves the view: its deletion is queued in the very frame it leaves.
    left->vars().xvelocity = -200;
    s.model.updateActor(left->serial);
    EXPECT_EQ(queuedDeletions(), std::vector<ActorSerial>{left->serial});
    EXPECT_FALSE(left->inView);
}

TEST_F(RegionTest, TheDefaultRegionCoversTheWorldAndIsReplacedNotAdded) {
    s.model.makeDefaultRegion({RtString("Left.0")});
    ActorSerial first = s.model.regionActors().at(0);
    Actor &box = s.actor(first);
    EXPECT_EQ(box.node->localX(), -16000);
    EXPECT_EQ(box.node->localY(), -16000);
    EXPECT_EQ(box.boxWidth, 32000);
    EXPECT_EQ(box.boxHeight, 32000);
    s.model.makeDefaultRegion({RtString("Left.0")});
    ASSERT_EQ(s.model.regionActors().size(), 1u);
    EXPECT_EQ(s.model.actor(first), nullptr);
    ActorSerial second = s.model.regionActors()[0];

    frame();
    Actor *left = named("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->regions, std::vector<ActorSerial>{second});
    // Far out of view it stays: it belongs to the default region.
    s.model.setPosition(*left, 5000, 5000);
    frame();
    EXPECT_EQ(named("Left"), left);
    EXPECT_TRUE(queuedDeletions().empty());

    // Stopping the game deletes the default region and the membership with it.
    s.model.releaseRegions();
    EXPECT_TRUE(s.model.regionActors().empty());
    EXPECT_EQ(s.model.actor(second), nullptr);
    EXPECT_TRUE(left->regions.empty());
    EXPECT_EQ(s.model.currentRegion(), kNoActor);
}

TEST_F(RegionTest, ActorsCreatedDuringPlayJoinTheCurrentRegion) {
    s.model.loadRegions({region(0, 0, 160, 120, {}, true)});
    frame();
    ActorSerial made = s.model.createActor(RtString("Right"), RtString("still"), RtString("no parent"),
                                           RtString("no path"), 10, 10, true);
    ASSERT_NE(made, kNoActor);
    EXPECT_EQ(s.actor(made).regions, s.model.regionActors());
    // The region leaving the view takes it along once it is out of view.
    s.model.setPosition(s.actor(made), 400, 400);
    viewTo(600, 600);
    frame();
    EXPECT_EQ(s.model.actor(made), nullptr);
}

}  // namespace
}  // namespace tessary::testing
