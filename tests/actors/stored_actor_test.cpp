// Actors built from stored records: fields applied, parents by name, clone indexes, the view.
#include <cmath>

#include "actor_test_support.h"
#include "render/region_node.h"
#include "render/sprite_node.h"

namespace tessary::testing {
namespace {

using StoredActorTest = ActorTest;

// The record is read at version 29 and each field is checked on the actor, its node and its
// variables. The sprite declares "spin" at rate 3 but the stored animation has rate 0, so the game
// rate of 25 replaces it. Opacity 128 becomes node alpha 128 and transparency (255 − 128) / 255 =
// 127/255. Because the record has text, the shown animation is the built-in "text" rather than the
// initial "spin".
TEST_F(StoredActorTest, FieldsAreAppliedToTheActor) {
    TestServices s;
    s.addSprite("crate", {{"spin", 3}});
    s.settings_.frameRate = 25;
    StoredActorRecord r = storedActor("crate");
    r.animations = {plainAnimation("spin", 0)};
    r.initialAnimation = RtString("spin");
    r.originX = 40;
    r.originY = -8;
    r.opacity = 128;
    r.zDepth = 1234;
    r.createAtStartup = 0;
    r.pathXName = RtString("loop");
    r.text = StoredText{RtString("Hi"), RtString("font"), 1, 2};
    Actor &a = s.actor(s.readRecord(r, 29));
    EXPECT_TRUE(a.definedInGameFile);
    EXPECT_EQ(a.animationName, "text") << "a text actor shows the built-in text animation";
    EXPECT_EQ(s.model.animationIndex(a, RtString("spin")), 0);
    EXPECT_EQ(a.sprite->findAction(RtString("spin"))->frameRate, 25) << "rate 0 is the game's rate";
    EXPECT_EQ(a.vars().x, 40);
    EXPECT_EQ(a.vars().y, -8);
    EXPECT_EQ(a.node->localX(), 40);
    EXPECT_DOUBLE_EQ(a.transparency, 127.0 / 255.0);
    EXPECT_EQ(a.node->localColor().alpha, 128);
    EXPECT_EQ(a.node->depth(), 1234);
    EXPECT_FALSE(a.createAtStartup);
    EXPECT_EQ(a.pathXName, "loop");
    ASSERT_TRUE(a.text.has_value());
    EXPECT_EQ(a.text->fontB, 2);
    EXPECT_EQ(a.text->alignment, 3);
    EXPECT_STREQ(a.vars().text, "Hi");
    EXPECT_EQ(a.collisionEnabled, 0);
    EXPECT_EQ(a.eventSetName, "crate");
}

// At version 8 the stored depth 5000 comes out as 5001 and the depth counter ends at 2. At version
// 9 it stays 5000 and the counter ends at 1, so only the old layouts spend a counter step on this
// depth.
TEST_F(StoredActorTest, OldDefaultDepthTakesTheNextDepthUpToVersion8) {
    struct Case {
        uint32_t version;
        int32_t depth;
        int32_t counterAfter;
    };
    // The counter also moves when a world actor's node is made; only the stored depth matters here.
    for (Case c : {Case{8, 5000 + 1, 2}, Case{9, 5000, 1}}) {
        TestServices s;
        s.addSprite("rock", {{"still", 1}});
        StoredActorRecord r = storedActor("rock");
        r.zDepth = 5000;
        Actor &a = s.actor(s.readRecord(r, c.version));
        EXPECT_EQ(a.node->depth(), c.depth) << c.version;
        EXPECT_EQ(s.nextDepth_, c.counterAfter) << c.version;
    }
}

TEST_F(StoredActorTest, RegionsTakeTheirBoxFromOriginAndSizeAndTilesSkipBadEntries) {
    TestServices s;
    StoredActorRecord zone = storedActor("zone");
    // Kind 5 makes a region node whose box is the stored width and height, placed at the stored
    // origin.
    zone.kind = 5;
    zone.width = 120;
    zone.height = 30;
    zone.originX = 7;
    zone.originY = 9;
    Actor &z = s.actor(s.readRecord(zone, 29));
    auto *box = static_cast<RegionNode *>(z.node);
    EXPECT_EQ(box->width(), 120);
    EXPECT_EQ(box->height(), 30);
    EXPECT_EQ(z.node->localX(), 7);

    s.addSprite("wall", {{"brick", 2}, {"moss", 1}});
    StoredActorRecord wall = storedActor("wall");
    wall.animations = {plainAnimation("brick"), plainAnimation("moss")};
    wall.initialAnimation = RtString("brick");
    StoredTileSet tiles;
    tiles.animationNames = {RtString("brick"), RtString("moss")};
    // The middle tile names animation 9, which does not exist among the two animation names, so
    // only the first and third tiles become child nodes of the wall.
    tiles.tiles = {StoredTile{1, 0, 1, 0, 0}, StoredTile{2, 9, 0, 50, 0}, StoredTile{3, 1, 0, 20, 5}};
    wall.tiles = tiles;
    wall.tileMode = 1;
    Actor &w = s.actor(s.readRecord(wall, 29));
    ASSERT_TRUE(w.tiles);
    ASSERT_EQ(w.tiles->tiles.size(), 2u) << "the tile of animation 9 is left out";
    EXPECT_EQ(w.tiles->tiles[0].node->parent(), w.node);
    EXPECT_EQ(w.tiles->tiles[0].node->frameIndex(), 1);
    EXPECT_EQ(w.tiles->tiles[1].node->action()->name, "moss");
    EXPECT_EQ(w.collisionEnabled, 0);
    EXPECT_EQ(w.node->asSprite()->tileMode(), 1);
    // Frames are 11x10 (brick frame 1) at 0 and 10x10 (moss) at 20: a box 30 wide, 15 high.
    EXPECT_EQ(s.model.width(w), 30);
    EXPECT_EQ(s.model.height(w), 15);
    // Area is the sum of the two frames' areas, 11 × 10 + 10 × 10, not the 30 × 15 bounding box.
    EXPECT_EQ(s.model.area(w), 110 + 100);
}

TEST_F(StoredActorTest, ParentsAreFoundByNameAndLoopsEndAtTheAxis) {
    TestServices s;
    StoredActorRecord ship = storedActor("ship");
    ship.kind = 5;
    ship.width = ship.height = 20;
    ship.originX = 100;
    StoredActorRecord gun = storedActor("gun", "ship");
    gun.kind = 5;
    gun.width = gun.height = 20;
    gun.originX = 5;
    StoredActorRecord a = storedActor("a", "b"), b = storedActor("b", "a"), self = storedActor("me", "me");
    // The child record is listed before its parent, so reading "gun" has to find "ship" by name.
    s.setGame(29, {gun, ship, a, b, self});

    Actor &g = s.actor(s.findActor(RtString("gun"), false, false, true));
    Actor *parent = s.model.actor(g.parent);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name, "ship");
    EXPECT_EQ(g.node->parent(), parent->node);
    // The stored start position is in the parent's frame.
    EXPECT_EQ(g.vars().x, 5);
    EXPECT_EQ(g.node->localX(), 5);
    // The stored origin of 5 stays local. The screen x adds the parent's 100 and the 320 in this
    // setup.
    EXPECT_EQ(g.vars().xscreen, 100 + 5 + 320);

    // "a" and "b" name each other and "me" names itself. Reading "a" pulls in "b", whose parent is
    // still being read, so "b" falls back to the axis. A self-parent also ends at the axis, and
    // "a" is created only once.
    Actor &first = s.actor(s.findActor(RtString("a"), false, false, true));
    Actor *second = s.model.actor(first.parent);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "b");
    EXPECT_EQ(second->parent, s.axisActor()) << "b's parent a is still being read";
    Actor &me = s.actor(s.findActor(RtString("me"), false, false, true));
    EXPECT_EQ(me.parent, s.axisActor());
    EXPECT_EQ(s.actors().actorsNamed(RtString("a"))->size(), 1u);
}

TEST_F(StoredActorTest, TakenCloneIndexesMoveOnOnlyInTheOldLayouts) {
    struct Case {
        uint32_t version;
        const char *secondCloneName;
    };
    // With stored index 3, reading the same record twice gives bee.3 then bee.4 at versions 7 and
    // 8. From version 9, both reads keep bee.3.
    for (Case c : {Case{7, "bee.4"}, Case{8, "bee.4"}, Case{9, "bee.3"}, Case{29, "bee.3"}}) {
        TestServices s;
        StoredActorRecord r = storedActor("bee");
        r.cloneIndex = 3;
        Actor &first = s.actor(s.readRecord(r, c.version));
        Actor &second = s.actor(s.readRecord(r, c.version));
        EXPECT_EQ(first.cloneName, "bee.3") << c.version;
        EXPECT_EQ(second.cloneName, c.secondCloneName) << c.version;
        EXPECT_EQ(second.vars().cloneindex, second.cloneIndex);
        // The ".0" entry made while constructing is gone; the stored clone name finds the actor.
        EXPECT_EQ(s.actors().loaded(RtString("bee.0")), kNoActor) << c.version;
        EXPECT_EQ(s.actors().loaded(second.cloneName), second.serial);
        // A later actor of the name counts on from the highest index seen.
        Actor &made = *s.model.construct(RtString("bee"), ActorKind::animated, {});
        EXPECT_EQ(made.cloneIndex, second.cloneIndex + 1) << c.version;
    }
    TestServices s;
    // At version 6 the stored index is not used, so two reads of "ant" get .0 and .1 from the
    // counter.
    Actor &old = s.actor(s.readRecord(storedActor("ant"), 6));
    Actor &old2 = s.actor(s.readRecord(storedActor("ant"), 6));
    EXPECT_EQ(old.cloneName, "ant.0");
    EXPECT_EQ(old2.cloneName, "ant.1") << "before version 7 the counter numbers clones";

    // A stored index at the top leaves the counter nowhere to go: later actors keep the top index.
    StoredActorRecord top = storedActor("wasp");
    // INT32_MAX leaves no room to go up, so later actors of the name keep INT32_MAX rather than
    // moving past it.
    top.cloneIndex = INT32_MAX;
    EXPECT_EQ(s.actor(s.readRecord(top, 29)).cloneIndex, INT32_MAX);
    EXPECT_EQ(s.model.construct(RtString("wasp"), ActorKind::animated, {})->cloneIndex, INT32_MAX);
}

// A kind-3 record named "view" returns the existing view's serial and moves it to the stored
// origin. No second "view" is created.
TEST_F(StoredActorTest, AViewRecordChangesTheExistingView) {
    TestServices s(320, 200);
    ActorSerial view = s.viewActor();
    StoredActorRecord r = storedActor("view");
    r.kind = 3;
    r.originX = 64;
    r.originY = 32;
    EXPECT_EQ(s.readRecord(r, 29), view);
    EXPECT_EQ(s.view().vars().x, 64);
    EXPECT_EQ(s.view().vars().y, 32);
    EXPECT_EQ(s.actors().actorsNamed(RtString("view"))->size(), 1u);
}

}  // namespace
}  // namespace tessary::testing

namespace tessary::testing {
namespace {

// "loop" resolves against the table, the unknown y name leaves that slot null, and the path origin
// is the stored origin. A later setPath on the y axis rounds the current position into both
// origins: 13.97 becomes 14 and −2.5 becomes −3. It also resets pathxpos from 4 to 0.
TEST_F(StoredActorTest, StoredPathsKeepTheStartPositionAndSetPathsRestartWhereTheActorIs) {
    TestServices s;
    std::vector<PathKey> keys(2);
    keys[1].x = 30;
    keys[1].frame = 10;
    s.model.paths().add(std::make_unique<MotionPath>(RtString("loop"), 11, keys));
    StoredActorRecord r = storedActor("bird");
    r.kind = 5;
    r.width = r.height = 20;
    r.originX = 40;
    r.originY = 8;
    r.pathXName = RtString("loop");
    r.pathYName = RtString("no such path");
    Actor &bird = s.actor(s.readRecord(r, 29));
    ASSERT_NE(bird.paths.x, nullptr);
    EXPECT_EQ(bird.paths.x->name(), "loop");
    EXPECT_EQ(bird.paths.y, nullptr);
    EXPECT_EQ(bird.pathOriginX, 40);
    EXPECT_EQ(bird.pathOriginY, 8);

    s.model.setPosition(bird, 13.97, -2.5);
    bird.vars().pathxpos = 4;
    s.model.setPath(bird, PathAxis::Y, s.model.pathByName(RtString("loop")));
    EXPECT_EQ(bird.paths.y, bird.paths.x);
    EXPECT_EQ(bird.pathOriginX, 14);
    EXPECT_EQ(bird.pathOriginY, -3);
    EXPECT_EQ(bird.vars().pathxpos, 0);
}

}  // namespace
}  // namespace tessary::testing
