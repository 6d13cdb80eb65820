// Appearance changes, destruction requests and deletion.
#include "actor_test_support.h"
#include "data/resource_archive.h"
#include "render/region_node.h"
#include "render/sprite_node.h"

namespace tessary::testing {
namespace {

using LifecycleTest = ActorTest;

TEST_F(LifecycleTest, TransparencyAndColoursAreClampedIntoTheNodesTransform) {
    TestServices s;
    Actor &a = *s.model.construct(RtString("glow"), ActorKind::filledRegion, {});
    struct Case {
        double t;
        uint8_t alpha;
        double kept;
    };
    for (Case c : {Case{0.5, 127, 0.5}, Case{-1, 255, 0}, Case{3, 0, 1}, Case{0.001, 254, 0.001}}) {
        s.model.setTransparency(a, c.t);
        EXPECT_EQ(a.node->localColor().alpha, c.alpha) << c.t;
        EXPECT_EQ(a.vars().transp, c.kept);
    }
    // Red 300 clamps to 255: the channel then draws through the adder alone, with multiplier 0 and
    // the variable 255. Blue -4 clamps to 0 and also zeroes its multiplier.
    s.model.setRed(a, 300);
    s.model.setBlue(a, -4);
    const ColorTransform &color = a.node->localColor();
    EXPECT_EQ(color.redMultiplier, 0);
    EXPECT_EQ(color.redAdder, 255);
    EXPECT_EQ(color.blueAdder, 0);
    EXPECT_EQ(color.blueMultiplier, 0);
    EXPECT_EQ(color.greenMultiplier, 255) << "a channel never written draws unchanged";
    EXPECT_EQ(a.vars().r, 255);
    EXPECT_FALSE(color.identity);
}

// Colour, transparency and visibility are set while the animated actor has no animation yet. The
// checks after addAnimation show the values were applied to the node it creates.
TEST_F(LifecycleTest, ColourAskedBeforeTheNodeExistsReachesIt) {
    TestServices s;
    s.addSprite("ghost", {{"float", 2}});
    Actor &a = *s.model.construct(RtString("ghost"), ActorKind::animated, {});
    s.model.setGreen(a, 40);
    s.model.setTransparency(a, 1);
    s.model.setVisibility(a, VisibilityDontDrawOnly);
    s.model.addAnimation(a, AnimationDefinition{RtString("float"), RtString(), 1, 1, 0, 0, 30}, false);
    ASSERT_NE(a.node, nullptr);
    EXPECT_EQ(a.node->localColor().greenAdder, 40);
    EXPECT_EQ(a.node->localColor().alpha, 0);
    EXPECT_EQ(a.node->visible(), VisibilityDontDrawOnly);
}

// "12345" switches the actor to the "text" animation, turns collision off and records 5 digits. A
// null text restores the previous animation ("idle") and collision.
TEST_F(LifecycleTest, TextActorsSwitchToTheTextAnimationAndBack) {
    TestServices s;
    s.addSprite("label", {{"idle", 1}});
    Actor &a = *s.model.construct(RtString("label"), ActorKind::animated, {});
    s.model.completeFromGameFile(a);
    s.model.addAnimation(a, AnimationDefinition{RtString("idle"), RtString(), 1, 1, 0, 0, 30}, false);
    copyToField(a.vars().text, sizeof a.vars().text, "kept");
    TextObject digits;
    digits.text = RtString("12345");
    s.model.setText(a, digits);
    EXPECT_EQ(a.animationName, "text");
    EXPECT_EQ(a.collisionEnabled, 0);
    EXPECT_EQ(a.numberDigits, 5);
    EXPECT_STREQ(a.vars().text, "kept") << "a text variable already set stays";
    s.model.setText(a, std::nullopt);
    EXPECT_EQ(a.animationName, "idle");
    EXPECT_EQ(a.collisionEnabled, 1);
    // 300 characters exceeds the 256-character limit, so the variable keeps "kept"; the short
    // "new" is copied in.
    std::string tooLong(300, 'x');
    s.model.setTextString(a, RtString(tooLong.c_str()));
    EXPECT_STREQ(a.vars().text, "kept") << "texts of 256 characters or more stay out of the variable";
    s.model.setTextString(a, RtString("new"));
    EXPECT_STREQ(a.vars().text, "new");
}

// An outlined region returns its own cursor only outside game mode. A default CursorSpec on a
// filled region gives no cursor until setCursor supplies one.
TEST_F(LifecycleTest, CursorsAndTileModes) {
    TestServices s;
    Actor &outline = *s.model.construct(RtString("edge"), ActorKind::outlinedRegion, {});
    EXPECT_EQ(s.model.cursorFor(outline), &outline.cursor);
    s.gameMode_ = true;
    EXPECT_EQ(s.model.cursorFor(outline), nullptr) << "outlined regions show no cursor during play";
    Actor &plain = *s.model.construct(RtString("plain"), ActorKind::filledRegion, {});
    plain.cursor = CursorSpec{};
    EXPECT_EQ(s.model.cursorFor(plain), nullptr);
    s.model.setCursor(plain, RtString("arrow.bmp"), 2, 1, 0, 0);
    ASSERT_NE(s.model.cursorFor(plain), nullptr);
    EXPECT_EQ(s.model.cursorFor(plain)->set, 1);

    s.addSprite("sky", {{"blue", 1}});
    Actor &sky = *s.model.construct(RtString("sky"), ActorKind::animated, {});
    s.model.addAnimation(sky, AnimationDefinition{RtString("blue"), RtString(), 1, 1, 0, 0, 30}, false);
    // Tiling in both directions turns collision off; TileNone turns it back on.
    s.model.setTileMode(sky, TileBoth);
    EXPECT_EQ(sky.collisionEnabled, 0);
    EXPECT_EQ(sky.node->asSprite()->tileMode(), TileBoth);
    s.model.setTileMode(sky, TileNone);
    EXPECT_EQ(sky.collisionEnabled, 1);
}

TEST_F(LifecycleTest, RequestDestroyHidesMarksTheIndexAndQueuesTheDeletion) {
    TestServices s;
    // One stored record at version 29. findActor with create = true reads it from the stream under
    // index key "bomb.0".
    s.setGame(29, {storedActor("bomb")});
    Actor &bomb = s.actor(s.findActor(RtString("bomb"), false, false, true));
    // Loading may already have posted operations; clearing them leaves only what requestDestroy
    // posts.
    s.posted.clear();
    s.model.requestDestroy(bomb);
    s.model.requestDestroy(bomb);
    EXPECT_EQ(bomb.node->visible(), 0);
    ASSERT_EQ(s.posted.size(), 1u) << "asked twice, deleted once";
    EXPECT_EQ(s.posted[0].codeA, int32_t(DeferredCode::destroy));
    EXPECT_TRUE(s.indexes().actor(RtString("bomb.0"))->destroyed);
    EXPECT_TRUE(s.actors().isLive(bomb.serial)) << "still live until the queue runs";
}

// The same checks run in stopped and game mode, each with its own TestServices.
TEST_F(LifecycleTest, DeletingAParentHandsItsChildrenToTheWorldInEveryMode) {
    for (bool running : {false, true}) {
        TestServices s;
        s.gameMode_ = running;
        Actor &ship = *s.model.construct(RtString("ship"), ActorKind::filledRegion, {});
        Actor &gun = *s.model.construct(RtString("gun"), ActorKind::filledRegion, {});
        s.model.setPosition(ship, 100, 10);
        s.model.setPosition(gun, 120, 30);
        // 3 is what setParent returns when the parent is set, as in the position tests.
        ASSERT_EQ(s.model.setParent(gun, &ship), 3);
        TreeNode *gunNode = gun.node;
        ActorSerial gunSerial = gun.serial, shipSerial = ship.serial;
        s.model.deleteActor(ship);
        EXPECT_FALSE(s.actors().isLive(shipSerial));
        ASSERT_NE(s.model.actor(gunSerial), nullptr);
        EXPECT_EQ(gun.parent, s.axisActor());
        EXPECT_EQ(gunNode->parent(), s.axis().node);
        // The child keeps its world place: at world 120 under the ship at 100 it was local 20, and
        // under the world root it is back to 120.
        EXPECT_EQ(gun.vars().x, 120) << running;
    }
}

// Both actors named "drop" use the same sprite resource, so useCount is 2. Only `a` gets an
// animation table, held here weakly.
TEST_F(LifecycleTest, SharedResourcesAndTablesGoWithTheirLastUser) {
    TestServices s;
    SpriteResource &sprite = s.addSprite("drop", {{"fall", 2}});
    Actor &a = *s.model.construct(RtString("drop"), ActorKind::animated, {});
    Actor &b = *s.model.construct(RtString("drop"), ActorKind::animated, {});
    s.model.addAnimation(a, AnimationDefinition{RtString("fall"), RtString(), 1, 1, 0, 0, 30}, false);
    std::weak_ptr<AnimationTable> table = a.animations;
    EXPECT_EQ(sprite.useCount, 2);
    // The resource and table survive because `b` still uses them.
    s.model.deleteActor(a);
    EXPECT_TRUE(s.model.resources().hasResource(&sprite));
    EXPECT_FALSE(table.expired());

    // A node outside any actor (as the cursor's) still shows the sprite: it outlives its last actor.
    SpriteNode *cursor = s.model.tree().add(nullptr, std::make_unique<SpriteNode>(&sprite, nullptr));
    s.model.deleteActor(b);
    // The table goes with the last actor, but the resource stays while the free node still shows
    // the sprite.
    EXPECT_TRUE(table.expired());
    EXPECT_TRUE(s.model.resources().hasResource(&sprite));
    s.model.tree().removeNode(cursor);

    // A new actor of the name finds the same resource still in the store.
    Actor &c = *s.model.construct(RtString("drop"), ActorKind::animated, {});
    EXPECT_EQ(c.sprite, &sprite);
    s.model.deleteActor(c);
    EXPECT_FALSE(s.model.resources().hasResource(&sprite)) << "no user and nothing shows it";
}

TEST_F(LifecycleTest, CloneCounterStartsAgainOnlyWhenNoActorOfTheNameIsLeft) {
    TestServices s;
    Actor &a = *s.model.construct(RtString("orb"), ActorKind::filledRegion, {});
    Actor &b = *s.model.construct(RtString("orb"), ActorKind::filledRegion, {});
    s.model.deleteActor(a);
    Actor &c = *s.model.construct(RtString("orb"), ActorKind::filledRegion, {});
    EXPECT_EQ(c.cloneName, "orb.2") << "never the name of a live clone";
    s.model.deleteActor(b);
    s.model.deleteActor(c);
    EXPECT_EQ(s.model.construct(RtString("orb"), ActorKind::filledRegion, {})->cloneName, "orb.0");
}

}  // namespace
}  // namespace tessary::testing

namespace tessary::testing {
namespace {

// The record's initial animation, origin, depth and opacity, plus one tile from animation "sway",
// must all appear on the copy built from the loaded model.
TEST_F(LifecycleTest, CopiesAreStartedWithTheModelsLookAndPlace) {
    TestServices s;
    s.addSprite("tree", {{"sway", 2}, {"leaf", 1}});
    StoredActorRecord r = storedActor("tree");
    r.animations = {plainAnimation("sway"), plainAnimation("leaf")};
    r.initialAnimation = RtString("leaf");
    r.originX = 30;
    r.originY = 40;
    r.zDepth = 777;
    r.opacity = 51;
    StoredTileSet tiles;
    tiles.animationNames = {RtString("sway")};
    tiles.tiles = {StoredTile{1, 0, 1, 5, 5}};
    r.tiles = tiles;
    Actor &model = s.actor(s.readRecord(r, 29));
    Actor &copy = s.actor(s.model.createCopy(model.serial));
    EXPECT_NE(copy.serial, model.serial);
    EXPECT_TRUE(copy.active);
    EXPECT_EQ(copy.animationName, "leaf");
    EXPECT_EQ(copy.vars().x, 30);
    EXPECT_EQ(copy.pathOriginY, 40);
    EXPECT_EQ(copy.node->depth(), 777);
    EXPECT_EQ(copy.node->localColor().alpha, 51);
    ASSERT_TRUE(copy.tiles);
    ASSERT_EQ(copy.tiles->tiles.size(), 1u);
    EXPECT_EQ(copy.tiles->tiles[0].node->parent(), copy.node);
    // Model and copy share one animation table, not two equal ones.
    EXPECT_EQ(copy.animations, model.animations);
    // The registry's started entry for the name now points at the copy.
    EXPECT_EQ(s.actors().started(RtString("tree")), copy.serial);
    EXPECT_EQ(s.model.createCopy(s.viewActor()), kNoActor) << "the view is never copied";
}

}  // namespace
}  // namespace tessary::testing
