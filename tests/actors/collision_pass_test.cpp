// Collisions between actors: the candidates an actor tests, Collision with its sides and repeat-off,
// Collision Finish, contacts of deleted actors, the physical response and the free-place test.
#include <cmath>
#include <string>

#include "action_fixtures.h"
#include "actor_test_support.h"
#include "actors/actor_behaviour.h"
#include "actors/collision_pass.h"
#include "render/collision_query.h"
#include "render/image_node.h"
#include "render/image_tree.h"

namespace tessary::testing {
namespace {

namespace f = action_field;
using test::makeAction;

// Game and embedded mode are on. The third argument of addSprite gives the picture size: 10 for
// "ball" and "wall", 20 for "big" and 1 for "dot".
class CollisionTest : public ActorTest {
protected:
    CollisionTest() {
        s.gameMode_ = true;
        // Stored actors take collisions while they run in an embedded game.
        s.embedded_ = true;
        s.addSprite("ball", {{"still", 1}}, 10);
        s.addSprite("wall", {{"still", 1}}, 10);
        s.addSprite("big", {{"still", 1}}, 20);
        s.addSprite("dot", {{"still", 1}}, 1);
    }

    // The returned set is owned by the model's event sets; the reference lets a test reach its
    // actions.
    ActorEventSet &setFor(const char *name, const std::vector<ActionRecord> &actions) {
        auto set = std::make_unique<ActorEventSet>(RtString(name));
        for (const ActionRecord &a : actions) set->addAction(std::make_unique<ActionRecord>(a));
        return s.model.behaviour().eventSets().add(std::move(set));
    }

    // An active actor whose picture collides by its box, processed every frame.
    Actor &place(const char *name, double x, double y, uint32_t clone = 0, uint8_t collision = 1) {
        StoredActorRecord r = storedActor(name);
        r.cloneIndex = clone;
        r.collisionEnabled = collision;
        r.animations = {plainAnimation("still")};
        r.initialAnimation = RtString("still");
        r.originX = int32_t(x);
        r.originY = int32_t(y);
        Actor &a = s.actor(s.readRecord(r, 29));
        s.model.activate(a);
        a.node->asImage()->setCollideByBox(true);
        s.actors().startProcessing(a.serial);
        a.anteriorX = a.vars().x;
        a.anteriorY = a.vars().y;
        return a;
    }

    // A side of 0 matches a hit on any side. Sides 1 to 4 are the other actor's top, bottom, left
    // and right, as the side cases below show.
    static ActionRecord onCollision(const char *other, ActionRecord a, uint8_t side = 0, bool repeatOff = false) {
        a.setEventKind(EventKind::collision);
        a.setText(f::collisionName, RtString(other));
        a.setU8(f::collisionSide, side);
        a.setU8(f::collisionRepeatOff, repeatOff ? 1 : 0);
        return a;
    }
    static ActionRecord transparency(double t) {
        ActionRecord a = makeAction(EventKind::collision, ActionKind::changeTransparency);
        a.setF64(f::transparency, t);
        return a;
    }
    // Each run leaves one more "dot": a count of the runs.
    static ActionRecord mark(EventKind on = EventKind::collision) {
        ActionRecord a = makeAction(on, ActionKind::createActor);
        a.setText(f::name, RtString("dot"));
        a.setText(f::createAnimation, RtString("still"));
        a.setText(f::createParent, RtString("no parent"));
        a.setText(f::createPath, RtString("no path"));
        a.setU8(f::absoluteOrDrag, 1);
        return a;
    }
    // Collision Finish names the other actor in the event name field, not the collision name
    // field.
    static ActionRecord finishMark(const char *other) {
        ActionRecord a = mark(EventKind::collisionFinish);
        a.setText(f::eventName, RtString(other));
        return a;
    }
    static ActionRecord response(int moveType, int massType, double m1, double m2, double k1, double k2) {
        ActionRecord a = makeAction(EventKind::collision, ActionKind::physicalResponse);
        a.setI32(f::moveType, moveType);
        a.setI32(f::massType, massType);
        a.setF64(f::massEventActor, m1);
        a.setF64(f::massCollideActor, m2);
        a.setF64(f::eventVelocityMultiplier, k1);
        a.setF64(f::collideVelocityMultiplier, k2);
        return a;
    }

    size_t marks() {
        const std::vector<ActorSerial> *list = s.actors().actorsNamed(RtString("dot"));
        // The template of the copies counts too.
        return list && !list->empty() ? list->size() - 1 : 0;
    }
    // Far away and inactive, so it never takes part in a collision itself; only its copies are
    // counted by marks().
    void dotTemplate() {
        Actor &t = place("dot", 500, 500);
        t.active = 0;
    }

    // Collisions are detected from the given actor's side only, after the per-frame preparation.
    void frame(Actor &actor) {
        s.model.prepareCollisions();
        s.model.detectCollisions(actor.serial);
    }

    CollisionPass &pass() { return s.model.collisions(); }

    TestServices s;
};

// Only the first two enter the collision set. Create actions do not count, and collisions switched
// off or an event mask without the collision bit keep the actor out.
TEST_F(CollisionTest, StartingAnActorEntersItInTheCollisionSetOnlyWhenItCanCollide) {
    struct Case {
        const char *name;
        EventKind event;
        uint8_t collisionEnabled;
        uint32_t eventMask;
        bool entered;
    } cases[] = {
        {"hitter", EventKind::collision, 1, kEventAll, true},
        {"leaver", EventKind::collisionFinish, 1, kEventAll, true},
        {"creator", EventKind::create, 1, kEventAll, false},
        {"ghost", EventKind::collision, 0, kEventAll, false},
        {"deaf", EventKind::collision, 1, kEventAll & ~uint32_t(event_bit::collision), false},
    };
    for (const Case &c : cases) {
        ActionRecord action = makeAction(c.event, ActionKind::changeTransparency);
        action.setText(c.event == EventKind::collision ? f::collisionName : f::eventName, RtString("wall"));
        setFor(c.name, {action});
        StoredActorRecord r = storedActor(c.name);
        r.animations = {plainAnimation("still")};
        r.initialAnimation = RtString("still");
        Actor &a = s.actor(s.readRecord(r, 29));
        a.collisionEnabled = c.collisionEnabled;
        a.eventMask = c.eventMask;
        s.model.activate(a);
        EXPECT_EQ(s.actors().inCollisionSet(a.serial), c.entered) << c.name;
        EXPECT_EQ(a.inCollisionSet != 0, c.entered) << c.name;
    }
}

TEST_F(CollisionTest, TheSideIsTheSideOfTheOtherActorThatWasHit) {
    struct Case {
        double wallX, wallY, vx, vy;
        int side;
        const char *what;
    } cases[] = {
        {8, 0, 3, 0, 3, "moving right into a wall on the right hits its left side"},
        {-8, 0, -3, 0, 4, "moving left hits the right side"},
        {0, 8, 0, 3, 1, "moving down hits the top"},
        {0, -8, 0, -3, 2, "moving up hits the bottom"},
    };
    // Each side gets its own transparency, 0.1 times the side number, so the transparency read
    // back tells which side action ran.
    setFor("ball", {onCollision("wall", transparency(0.1), 1), onCollision("wall", transparency(0.2), 2),
                    onCollision("wall", transparency(0.3), 3), onCollision("wall", transparency(0.4), 4)});
    Actor &ball = place("ball", 0, 0);
    Actor &wall = place("wall", 100, 100);
    for (const Case &c : cases) {
        // The wall is 8 away, so the two 10-pixel boxes overlap. The velocity only tells the
        // direction of the hit.
        s.model.setPosition(wall, c.wallX, c.wallY);
        ball.vars().xvelocity = c.vx;
        ball.vars().yvelocity = c.vy;
        ball.transparency = 0;
        // Cleared so each case starts a new contact instead of continuing the last case's.
        pass().clearContacts();
        frame(ball);
        EXPECT_NEAR(ball.transparency, 0.1 * c.side, 1e-9) << c.what;
        EXPECT_TRUE(pass().contacts().contains(ball.serial, wall.serial));
        EXPECT_EQ(ball.vars().x, 0) << "finding the side moves nobody: " << c.what;
        EXPECT_EQ(wall.vars().x, c.wallX);
    }
}

// Runs the repeat test with repeat-off both set and not set.
class RepeatTest : public CollisionTest, public ::testing::WithParamInterface<bool> {};

// The side is found when any of the lists a hit runs asks for one, not only the first: without it a
// hit on the right would pass for one on the left (angle 0).
TEST_F(CollisionTest, TheSideIsFoundWhenAnyListTestsIt) {
    setFor("ball", {onCollision("wall", transparency(0.5)), onCollision("Any Actor", transparency(0.3), 3)});
    Actor &ball = place("ball", 0, 0);
    Actor &wall = place("wall", -8, 0);
    ball.vars().xvelocity = -3;
    frame(ball);
    EXPECT_NEAR(ball.transparency, 0.5, 1e-9) << "a hit on the wall's right side runs no left-side action";
    s.model.setPosition(wall, 8, 0);
    ball.vars().xvelocity = 3;
    pass().clearContacts();
    frame(ball);
    EXPECT_NEAR(ball.transparency, 0.3, 1e-9) << "a hit on its left side runs both, the left-side one last";
}

TEST_P(RepeatTest, RepeatOffRunsOnceAContactAndAgainAfterCollisionFinish) {
    bool repeatOff = GetParam();
    setFor("ball", {onCollision("wall", mark(), 0, repeatOff), finishMark("wall")});
    dotTemplate();
    Actor &ball = place("ball", 0, 0);
    Actor &wall = place("wall", 8, 0);
    // Three frames in contact: with repeat off the mark runs once; without it, once per frame.
    for (int i = 0; i < 3; ++i) frame(ball);
    EXPECT_EQ(marks(), repeatOff ? 1u : 3u);
    // 100 pixels away ends the contact, which raises one Collision Finish mark in both modes.
    s.model.setPosition(wall, 100, 0);
    frame(ball);
    EXPECT_EQ(marks(), repeatOff ? 2u : 4u) << "one Collision Finish when the contact ends";
    frame(ball);
    EXPECT_EQ(marks(), repeatOff ? 2u : 4u) << "no contact, no more Collision Finish";
    s.model.setPosition(wall, 8, 0);
    frame(ball);
    EXPECT_EQ(marks(), repeatOff ? 3u : 5u) << "a new contact runs the action again";
}

INSTANTIATE_TEST_SUITE_P(RepeatOffAndOn, RepeatTest, ::testing::Bool());

TEST_F(CollisionTest, OnlyNamedActiveCollidingActorsAreTested) {
    setFor("ball", {onCollision("wall", transparency(0.5))});
    Actor &ball = place("ball", 0, 0);
    // "big" overlaps the ball exactly but is not the named "wall", so it is never tested.
    Actor &big = place("big", 0, 0);
    Actor &wall = place("wall", 5, 5);
    wall.collisionEnabled = 0;
    frame(ball);
    EXPECT_EQ(ball.transparency, 0) << "a wall with collision disabled is skipped; big is not named";
    wall.collisionEnabled = 1;
    wall.active = 0;
    frame(ball);
    EXPECT_EQ(ball.transparency, 0) << "an inactive wall is skipped";
    wall.active = 1;
    frame(ball);
    EXPECT_DOUBLE_EQ(ball.transparency, 0.5);
    EXPECT_FALSE(pass().contacts().contains(ball.serial, big.serial));
}

// Named both by its name and by its clone name, the wall is tested twice a frame; the second test
// collides because the first raised Collision this frame, though the bounce has parted them.
TEST_F(CollisionTest, APairHitThisFrameCollidesAgainWhenTestedAgain) {
    // Two lists, one naming "wall" and one naming its clone name "wall.0", so the same wall is
    // tested twice in one frame.
    setFor("ball", {onCollision("wall", response(MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, 1, 1, 1, 1)),
                    onCollision("wall.0", mark())});
    dotTemplate();
    Actor &ball = place("ball", 0, 0);
    Actor &wall = place("wall", 8, 0, 0);
    ball.vars().xvelocity = 1;
    frame(ball);
    // At least 10 apart, the two 10-pixel boxes no longer overlap.
    EXPECT_GE(wall.vars().x - ball.vars().x, 10) << "the bounce parted them";
    EXPECT_EQ(marks(), 2u) << "one Collision for each test";
    frame(ball);
    EXPECT_EQ(marks(), 2u) << "apart, and no longer a pair of this frame";
}

TEST_F(CollisionTest, AnyActorTestsEveryProcessedActorAndHiddenOnesDoNotCollide) {
    setFor("ball", {onCollision("Any Actor", transparency(0.5))});
    Actor &ball = place("ball", 0, 0);
    Actor &big = place("big", 5, 5);
    // Hidden while overlapping the ball: "Any Actor" still finds no collision until it is shown
    // again.
    big.node->setVisible(0);
    frame(ball);
    EXPECT_EQ(ball.transparency, 0) << "a hidden node never collides";
    big.node->setVisible(1);
    frame(ball);
    EXPECT_DOUBLE_EQ(ball.transparency, 0.5);
}

TEST_F(CollisionTest, ADeletedActorLeavesTheContactsAtOnce) {
    setFor("ball", {onCollision("wall", transparency(0.5)), finishMark("wall")});
    dotTemplate();
    Actor &ball = place("ball", 0, 0);
    Actor &wall = place("wall", 8, 0);
    frame(ball);
    ASSERT_EQ(pass().contacts().size(), 1u);
    // Deleting the wall drops its contact at once, so the next frame has no contact left to raise
    // Collision Finish for.
    s.model.deleteActor(wall);
    EXPECT_EQ(pass().contacts().size(), 0u);
    frame(ball);
    EXPECT_EQ(marks(), 0u) << "no Collision Finish for an actor that is gone";
}

class ResponseTest : public CollisionTest {
protected:
    // Two actors meeting head-on along x: the left one at 3, the right one at -2 pixels a frame.
    void headOn(ActionRecord action, const char *right = "wall", double rightY = 0) {
        // Ball and partner are 8 apart, so their boxes overlap before the frame runs.
        setFor("ball", {onCollision(right, action)});
        left = &place("ball", 0, 0);
        other = &place(right, 8, rightY);
        left->vars().xvelocity = 3;
        other->vars().xvelocity = -2;
        frame(*left);
    }
    Actor *left = nullptr;
    Actor *other = nullptr;
};

TEST_F(ResponseTest, EqualMassesExchangeTheirVelocitiesAndEndApartWithCollisionFinish) {
    // Equal masses swap velocities, 3 and -2, and the push apart also ends the contact.
    headOn(response(MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, 1, 1, 1, 1));
    EXPECT_DOUBLE_EQ(left->vars().xvelocity, -2);
    EXPECT_DOUBLE_EQ(other->vars().xvelocity, 3);
    EXPECT_DOUBLE_EQ(left->vars().yvelocity, 0);
    EXPECT_DOUBLE_EQ(other->vars().yvelocity, 0);
    EXPECT_LT(left->vars().x, 0);
    EXPECT_GT(other->vars().x, 8);
    EXPECT_EQ(tessary::collisionTest(left->node, other->node), 0) << "pushed apart";
    EXPECT_FALSE(pass().contacts().contains(left->serial, other->serial)) << "the response ends the contact";
}

TEST_F(ResponseTest, MassRulesMultipliersAndWhoMoves) {
    struct Case {
        int moveType, massType;
        double m1, m2, k1, k2;
        double ve, vc;
        const char *what;
    } cases[] = {
        {MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, 1, 3, 1, 1, -4.5, 0.5, "the heavier one keeps more"},
        {MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, 1, 1, 0.5, 2, -1, 6, "multipliers after the exchange"},
        {MOVE_EVENT_ACTOR_ONLY, USE_SPECIFIED_MASS, 1, 1, 1, 1, -2, -2, "only the event actor's velocity is stored"},
        {MOVE_COLLIDE_ACTOR_ONLY, USE_SPECIFIED_MASS, 1, 1, 1, 1, 3, 3, "only the collide actor's"},
        {MOVE_BOTH_ACTORS, 5, 1, 1, 1, 1, 3, -2, "an invalid mass type changes nothing"},
        {3, USE_SPECIFIED_MASS, 1, 1, 1, 1, 3, -2, "an invalid move type changes nothing"},
        {MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, 0, 1, 1, 1, 3, -2, "a mass of 0 is refused"},
        {MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, NAN, 1, 1, 1, 3, -2, "a NaN mass is refused"},
    };
    headOn(response(MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, 1, 1, 1, 1));
    // The ball's only action is rewritten for each case, so the same two actors serve every case.
    ActionRecord &action = *left->eventSet->actions().front();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        action = onCollision("wall", response(c.moveType, c.massType, c.m1, c.m2, c.k1, c.k2));
        // Positions and velocities are reset, so each case starts from the same head-on meeting.
        s.model.setPosition(*left, 0, 0);
        s.model.setPosition(*other, 8, 0);
        left->vars().xvelocity = 3;
        other->vars().xvelocity = -2;
        frame(*left);
        EXPECT_DOUBLE_EQ(left->vars().xvelocity, c.ve);
        EXPECT_DOUBLE_EQ(other->vars().xvelocity, c.vc);
    }
}

TEST_F(ResponseTest, CalculatedMassWeighsByArea) {
    // The 20 x 20 partner reaches 5 pixels above and below the ball, so the normal is along x.
    headOn(response(MOVE_BOTH_ACTORS, USE_CALCULATED_MASS, 1, 1, 1, 1), "big", -5);
    EXPECT_DOUBLE_EQ(left->vars().xvelocity, -5);
    EXPECT_DOUBLE_EQ(other->vars().xvelocity, 0);
}

TEST_F(ResponseTest, MassesWithoutAFiniteTotalLeaveVelocitiesUnchanged) {
    // 1e308 times an area of 100 is infinite: the exchange would turn both velocities into NaN.
    headOn(response(MOVE_BOTH_ACTORS, USE_CALCULATED_MASS, 1e308, 1e308, 1, 1));
    EXPECT_DOUBLE_EQ(left->vars().xvelocity, 3);
    EXPECT_DOUBLE_EQ(other->vars().xvelocity, -2);
    EXPECT_EQ(tessary::collisionTest(left->node, other->node), 0) << "they are still pushed apart";
}

TEST_F(ResponseTest, OutsideACollisionEventThereIsNoCollideActor) {
    // Called outside any collision event, there is no partner to respond to, so it returns 0.
    EXPECT_EQ(pass().physicalResponse(MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, 1, 1, 1, 1), 0);
}

TEST_F(ResponseTest, SpeedsAreCappedToTheActorsSize) {
    setFor("ball", {onCollision("wall", response(MOVE_BOTH_ACTORS, USE_SPECIFIED_MASS, 1, 1, 1, 1))});
    left = &place("ball", 0, 0);
    other = &place("wall", 8, 0);
    // With equal masses the still wall would take the ball's full 20. It is capped to 7, which is
    // 0.7 of its 10-pixel width, and the ball takes the wall's 0.
    left->vars().xvelocity = 20;
    other->vars().xvelocity = 0;
    other->anteriorX = 8;
    frame(*left);
    EXPECT_DOUBLE_EQ(other->vars().xvelocity, 7) << "0.7 of the width";
    EXPECT_DOUBLE_EQ(left->vars().xvelocity, 0);
}

TEST_F(CollisionTest, SidesAndRoughSquares) {
    // Side 3 matches 45 but not -45, side 2 matches -45, side 1 matches 135, and side 4 matches
    // -135 and 180. Side 5 matches ±90, side 6 matches 0 and 180, and side 7 matches nothing.
    EXPECT_TRUE(collisionSideMatches(3, 45));
    EXPECT_FALSE(collisionSideMatches(3, -45));
    EXPECT_TRUE(collisionSideMatches(2, -45));
    EXPECT_TRUE(collisionSideMatches(1, 135));
    EXPECT_TRUE(collisionSideMatches(4, -135));
    EXPECT_TRUE(collisionSideMatches(4, 180));
    EXPECT_TRUE(collisionSideMatches(5, 90) && collisionSideMatches(5, -90) && !collisionSideMatches(5, 0));
    EXPECT_TRUE(collisionSideMatches(6, 0) && collisionSideMatches(6, 180) && !collisionSideMatches(6, 90));
    EXPECT_FALSE(collisionSideMatches(7, 0));
    // Roughly square means the smaller side is above 0.9 of the larger: 91 of 100 passes, and 90
    // of 100 or a 0 by 0 box does not.
    EXPECT_TRUE(roughlySquare(10, 10));
    EXPECT_TRUE(roughlySquare(91, 100));
    EXPECT_FALSE(roughlySquare(90, 100)) << "0.9 exactly is not above 0.9";
    EXPECT_FALSE(roughlySquare(0, 0)) << "no size is not square";
}

TEST_F(CollisionTest, CollisionFreeProbesAndPutsTheActorBack) {
    Actor &ball = place("ball", 0, 0);
    place("wall", 100, 0);
    s.model.tree().walk();
    Rect before = ball.node->bounds();
    Actor *const probed[] = {&ball};
    EXPECT_EQ(pass().collisionFree(probed, 0, 0), 1) << "its own place with nobody near";
    // At 95 the ball's 10-pixel box would overlap the wall at 100. Probing leaves its variable,
    // node position and bounds as they were.
    EXPECT_EQ(pass().collisionFree(probed, 95, 0), 0);
    EXPECT_EQ(ball.vars().x, 0);
    EXPECT_EQ(ball.node->localX(), 0) << "the node is back where it was";
    EXPECT_EQ(ball.node->bounds().x0, before.x0) << "and so are its bounds";
    // At 111 the ball's box starts past the wall's 10-pixel box at 100.
    EXPECT_EQ(pass().collisionFree(probed, 111, 0), 1) << "just past the wall";
}

// Activation puts in the collision set only actors that can answer a collision.
TEST_F(CollisionTest, ActivationJoinsTheCollisionSetWithCollisionActionsAndCollisionsOn) {
    setFor("ball", {onCollision("wall", transparency(0.5))});
    setFor("big", {finishMark("wall")});
    Actor &ball = place("ball", 0, 0);
    Actor &finisher = place("big", 0, 0);
    Actor &wall = place("wall", 20, 0);
    // A second ball with clone index 1 and collisions switched off.
    Actor &off = place("ball", 40, 0, 1, 0);
    EXPECT_TRUE(s.actors().inCollisionSet(ball.serial) && ball.inCollisionSet);
    EXPECT_TRUE(s.actors().inCollisionSet(finisher.serial)) << "Collision Finish actions count too";
    EXPECT_FALSE(s.actors().inCollisionSet(wall.serial)) << "no collision actions";
    EXPECT_FALSE(s.actors().inCollisionSet(off.serial) || off.inCollisionSet) << "collisions switched off";
}

// By name, as actions and scripts ask: every actor the name gives is probed on its own.
TEST_F(CollisionTest, CollisionFreeByNameNeedsEveryActorFree) {
    Actor &first = place("ball", 0, 0);
    Actor &second = place("ball", 50, 0, 1);
    place("wall", 100, 0);
    s.model.tree().walk();
    struct Case {
        const char *name;
        int x;
        int expected;
        const char *why;
    };
    const Case cases[] = {
        {"ball", 200, 1, "both free far away"},
        {"ball", 95, 0, "both would touch the wall"},
        {"ball", 45, 0, "the first would touch the second; the second alone would be free"},
        {"ball.1", 45, 1, "the second alone"},
        {"nobody", 200, 0, "no actor of that name"},
    };
    for (const Case &c : cases) EXPECT_EQ(s.model.collisionFree(RtString(c.name), c.x, 0), c.expected) << c.why;
    EXPECT_EQ(first.node->localX(), 0);
    EXPECT_EQ(second.node->localX(), 50);
}

}  // namespace
}  // namespace tessary::testing

namespace tessary::testing {
namespace {

// A scene of bouncing actors, run with and without the grid: what each frame's collisions do must
// not depend on which actors the pass skipped.
struct BouncingScene {
    // The flag switches the pass's broad phase, the grid, on or off. Everything else is built the
    // same way, so two scenes differ only in that flag.
    explicit BouncingScene(bool broadPhase) {
        s.gameMode_ = true;
        s.embedded_ = true;
        s.addSprite("ball", {{"still", 1}}, 12);
        s.addSprite("rock", {{"still", 1}}, 9);
        s.model.collisions().setBroadPhase(broadPhase);
        addMarkers("ball", "Any Actor");
        // Rocks bounce off balls with masses 1 and 2 and both actors moving.
        addSet("rock", "ball", MOVE_BOTH_ACTORS);
        // The same seed in both scenes gives both the same 90 actors, places and velocities.
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t range) {
            seed = seed * 1103515245u + 12345u;
            // Each call advances the seed and drops its lowest 8 bits before taking the remainder.
            return int32_t((seed >> 8) % range);
        };
        for (int i = 0; i < 90; ++i) {
            // Every third actor is a ball: 30 balls and 60 rocks, placed in [-200, 200) on each
            // axis with velocities from -3 to 3.
            const char *name = i % 3 == 0 ? "ball" : "rock";
            StoredActorRecord r = storedActor(name);
            r.animations = {plainAnimation("still")};
            r.initialAnimation = RtString("still");
            r.originX = next(400) - 200;
            r.originY = next(400) - 200;
            Actor &a = s.actor(s.readRecord(r, 29));
            s.model.activate(a);
            a.node->asImage()->setCollideByBox(true);
            s.actors().startProcessing(a.serial);
            // Entered in the collision set directly, so every actor is detected whatever its event
            // set holds.
            s.actors().addToCollisionSet(a.serial);
            a.vars().xvelocity = next(7) - 3;
            a.vars().yvelocity = next(7) - 3;
            actors.push_back(a.serial);
        }
    }
    void addSet(const char *name, const char *other, int moveType) {
        ActionRecord a = test::makeAction(EventKind::collision, ActionKind::physicalResponse);
        a.setText(action_field::collisionName, RtString(other));
        a.setI32(action_field::moveType, moveType);
        a.setI32(action_field::massType, USE_SPECIFIED_MASS);
        a.setF64(action_field::massEventActor, 1);
        a.setF64(action_field::massCollideActor, 2);
        a.setF64(action_field::eventVelocityMultiplier, 1);
        a.setF64(action_field::collideVelocityMultiplier, 1);
        auto set = std::make_unique<ActorEventSet>(RtString(name));
        set->addAction(std::make_unique<ActionRecord>(a));
        s.model.behaviour().eventSets().add(std::move(set));
    }
    // Balls mark their contacts without bouncing, so contacts last and end with Collision Finish.
    void addMarkers(const char *name, const char *other) {
        auto set = std::make_unique<ActorEventSet>(RtString(name));
        for (auto [kind, t] : {std::pair{EventKind::collision, 0.3}, std::pair{EventKind::collisionFinish, 0.6}}) {
            ActionRecord a = test::makeAction(kind, ActionKind::changeTransparency);
            a.setText(kind == EventKind::collision ? action_field::collisionName : action_field::eventName,
                      RtString(other));
            a.setF64(action_field::transparency, t);
            set->addAction(std::make_unique<ActionRecord>(a));
        }
        s.model.behaviour().eventSets().add(std::move(set));
    }
    // Move all actors, detect from every actor in the collision set, then remember positions for
    // the next frame's comparisons.
    void frame() {
        for (ActorSerial a : actors) s.model.updateActor(a);
        s.model.prepareCollisions();
        for (ActorSerial a : s.actors().collisionSet()) s.model.detectCollisions(a);
        for (ActorSerial a : actors) s.model.saveAnteriorPosition(a);
    }
    // Five numbers per actor, in the actors' order: position, velocity and transparency.
    std::vector<double> state() {
        std::vector<double> out;
        for (ActorSerial serial : actors) {
            Actor &a = s.actor(serial);
            out.insert(out.end(), {a.vars().x, a.vars().y, a.vars().xvelocity, a.vars().yvelocity, a.transparency});
        }
        return out;
    }

    TestServices s;
    std::vector<ActorSerial> actors;
};

TEST_F(ActorTest, TheGridGivesTheSameCollisionsAsTestingEveryPair) {
    BouncingScene grid(true), allPairs(false);
    for (int frame = 0; frame < 40; ++frame) {
        grid.frame();
        allPairs.frame();
        // The counts of collision events and every actor's state must match frame by frame, so a
        // difference is reported on the first frame it appears.
        ASSERT_EQ(grid.s.model.collisions().collisionEvents(), allPairs.s.model.collisions().collisionEvents())
            << "frame " << frame;
        ASSERT_EQ(grid.state(), allPairs.state()) << "frame " << frame;
    }
    // More than 20 collision events and at least one 0.6 transparency show that contacts both
    // started and ended.
    EXPECT_GT(grid.s.model.collisions().collisionEvents(), 20u) << "the scene must actually collide";
    size_t finished = 0;
    for (ActorSerial serial : grid.actors) finished += grid.s.actor(serial).transparency == 0.6;
    EXPECT_GT(finished, 0u) << "and contacts must end";
}

}  // namespace
}  // namespace tessary::testing
