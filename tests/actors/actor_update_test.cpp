// The frame update of an actor (motion, paths, MoveTo, following the mouse, held keys, the in-view
// check) and the exchange of actor variables around a script run.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "action_fixtures.h"
#include "actor_test_support.h"
#include "actors/actor_behaviour.h"
#include "actors/motion_path.h"

namespace tessary::testing {
namespace {

namespace f = action_field;

// Fixture for the frame update: game mode is on and a "hero" sprite with a one-frame "still"
// animation is registered before any test body builds an actor from it.
class UpdateTest : public ActorTest {
protected:
    UpdateTest() {
        s.gameMode_ = true;
        s.addSprite("hero", {{"still", 1}});
    }

    // Each call reads a new stored record, so calling it twice gives two actors of the name. The
    // int32_t casts cut the origin to whole pixels, so 10.9 becomes 10.
    Actor &hero(double x = 0, double y = 0) {
        StoredActorRecord r = storedActor("hero");
        r.animations = {plainAnimation("still")};
        r.initialAnimation = RtString("still");
        r.originX = int32_t(x);
        r.originY = int32_t(y);
        Actor &a = s.actor(s.readRecord(r, 29));
        s.model.activate(a);
        return a;
    }

    // A set for "hero" holding `actions`.
    void countEvents(const std::vector<ActionRecord> &actions) {
        // The set is keyed by the name "hero", so it holds the actions for the hero actors. Each
        // record is copied into a heap object that the set owns.
        auto set = std::make_unique<ActorEventSet>(RtString("hero"));
        for (const ActionRecord &a : actions) set->addAction(std::make_unique<ActionRecord>(a));
        s.model.behaviour().eventSets().add(std::move(set));
    }

    // A path of `frames` positions along x from 0 to frames - 1.
    static std::shared_ptr<const MotionPath> straightPath(uint16_t frames) {
        // Two linear keys: the second sits at x = frames - 1 on the last frame. For 10 frames that
        // is x 9 on frame 9, so positions 0 to 9 map to x offsets 0 to 9.
        std::vector<PathKey> keys(2);
        keys[0].linear = 1;
        keys[1].x = frames - 1;
        keys[1].linear = 1;
        keys[1].frame = uint16_t(frames - 1);
        return std::make_shared<MotionPath>(RtString("line"), frames, keys);
    }

    TestServices s;
};

// Each update adds the velocity once: x 10 + 2 = 12 and y 20 - 3 = 17. After that a NaN x velocity
// and an infinite y velocity leave both coordinates where they were.
TEST_F(UpdateTest, VelocityMovesBothAxesAndNonFiniteVelocitiesStayPut) {
    Actor &a = hero(10, 20);
    a.vars().xvelocity = 2;
    a.vars().yvelocity = -3;
    s.model.updateActor(a.serial);
    EXPECT_EQ(a.vars().x, 12);
    EXPECT_EQ(a.vars().y, 17);
    a.vars().xvelocity = NAN;
    a.vars().yvelocity = INFINITY;
    s.model.updateActor(a.serial);
    EXPECT_EQ(a.vars().x, 12);
    EXPECT_EQ(a.vars().y, 17);
}

TEST_F(UpdateTest, PathsWrapWithPathFinishInBothDirections) {
    ActionRecord finish = test::namedEvent(EventKind::pathFinish, "Any Path", ActionKind::changeZDepth);
    countEvents({finish});
    Actor &a = hero(100, 50);
    s.model.setPath(a, PathAxis::X, straightPath(10));
    a.pathXName = RtString("line");
    a.pathOriginX = 100;
    // Path Finish runs a depth action that sets a depth of 0: a depth of 1 shows it did not run.
    a.zDepth = 1;
    // One before the last position. The first update reaches position 9 (x = 100 + 9) without
    // finishing; the second passes the end, wraps and runs Path Finish.
    a.vars().pathxpos = 8;
    s.model.updateActor(a.serial);
    EXPECT_EQ(a.vars().pathxpos, 9);
    EXPECT_EQ(a.vars().x, 109);
    EXPECT_EQ(a.zDepth, 1);
    s.model.updateActor(a.serial);
    EXPECT_EQ(a.zDepth, 0);
    EXPECT_EQ(a.vars().pathxpos, 0) << "FORWARD past the end starts again at 0";
    EXPECT_EQ(a.vars().x, 100);
    a.zDepth = 1;
    // Now going backward from position 0, one more update steps before the start, which both wraps
    // and raises Path Finish again.
    a.pathXDirection = kPathBackward;
    s.model.updateActor(a.serial);
    EXPECT_EQ(a.zDepth, 0);
    EXPECT_EQ(a.vars().pathxpos, 9) << "BACKWARD before 0 continues at the last position";
    EXPECT_EQ(a.vars().y, 50) << "no y path and no y velocity: y stays";
}

TEST_F(UpdateTest, MoveToArrivesOnTheTargetAndAZeroVelocityNeverMoves) {
    Actor &a = hero(0, 0);
    // A target 10 to the right at speed 4 becomes a pure x velocity of 4.
    s.model.startMoveTo(a, 10, 0, 4);
    EXPECT_DOUBLE_EQ(a.vars().xvelocity, 4);
    EXPECT_DOUBLE_EQ(a.vars().yvelocity, 0);
    // Two updates reach 8. The third would reach 12, past 10, so the actor is placed on 10,
    // stopped, and moveToTarget is cleared.
    for (int i = 0; i < 2; ++i) s.model.updateActor(a.serial);
    EXPECT_EQ(a.vars().x, 8);
    s.model.updateActor(a.serial);
    EXPECT_EQ(a.vars().x, 10) << "placed on the target when it passes it";
    EXPECT_EQ(a.vars().xvelocity, 0);
    EXPECT_EQ(a.moveToTarget, 0);

    // The target is 30 above, and y grows downward, so the velocity is (0, -2).
    s.model.startMoveTo(a, 10, -30, 2);
    EXPECT_DOUBLE_EQ(a.vars().xvelocity, 0);
    EXPECT_DOUBLE_EQ(a.vars().yvelocity, -2) << "straight up is 90 degrees";
    // This replaces the previous move before any update runs, so the actor is still at (10, 0).
    // With speed 0 it never moves and moveToTarget stays set.
    s.model.startMoveTo(a, 50, 50, 0);
    for (int i = 0; i < 5; ++i) s.model.updateActor(a.serial);
    EXPECT_EQ(a.vars().x, 10);
    EXPECT_EQ(a.vars().y, 0);
    EXPECT_EQ(a.moveToTarget, 1);
}

// Out of the view an actor of no region is deleted, one of a region stays; one whose set skips it
// while out of view leaves per-frame processing until it is back. Out of Vision runs every frame
// the actor is outside.
TEST_F(UpdateTest, LeavingTheViewDeletesOrPausesTheActorAndRaisesOutOfVisionEveryFrame) {
    s.addSprite("dot", {{"still", 1}});
    StoredActorRecord dotRecord = storedActor("dot");
    dotRecord.animations = {plainAnimation("still")};
    dotRecord.initialAnimation = RtString("still");
    s.readRecord(dotRecord, 29);
    // Each Out of Vision run creates one more "dot", so the count of dots counts the runs. The dot
    // record read above is the name the action creates.
    ActionRecord mark = test::makeAction(EventKind::outOfVision, ActionKind::createActor);
    mark.setText(f::name, RtString("dot"));
    mark.setText(f::createAnimation, RtString("still"));
    mark.setText(f::createParent, RtString("no parent"));
    mark.setText(f::createPath, RtString("no path"));
    mark.setU8(f::absoluteOrDrag, 1);
    countEvents({mark});
    // Holds the set and the picture of the name while each case's actor comes and goes.
    hero();
    struct Case {
        bool inRegion;
        bool skip;
        bool deleted;
        bool paused;
    } cases[] = {{false, false, true, false}, {true, false, false, false}, {true, true, false, true}};
    for (const Case &c : cases) {
        // The flag is on the shared set, so it is set before each case builds its actor.
        s.model.behaviour().eventSets().find(RtString("hero"))->skipWhenOutOfView = c.skip ? 1 : 0;
        Actor &a = hero();
        s.actors().startProcessing(a.serial);
        if (c.inRegion) a.regions.push_back(s.view().serial);
        // Cleared so the counts below see only this case's requests.
        s.posted.clear();
        size_t dots = s.actors().actorsNamed(RtString("dot"))->size();
        // What the runtime does between frames with the processing requests.
        auto betweenFrames = [&] {
            for (const DeferredOperation &op : s.posted) {
                if (op.codeA == int32_t(DeferredCode::stopProcessing)) s.actors().stopProcessing(op.actor);
                if (op.codeA == int32_t(DeferredCode::startProcessing)) s.actors().startProcessing(op.actor);
            }
        };
        // 5000 pixels in one update takes the actor far outside the view. The velocity is then
        // zeroed so the second update also finds it outside; that gives two Out of Vision runs and
        // two more dots.
        a.vars().xvelocity = 5000;
        s.model.updateActor(a.serial);
        betweenFrames();
        a.vars().xvelocity = 0;
        s.model.updateActor(a.serial);
        EXPECT_FALSE(a.inView);
        EXPECT_EQ(s.actors().actorsNamed(RtString("dot"))->size(), dots + 2) << "Out of Vision each frame";
        auto posted = [&](DeferredCode code) {
            return std::count_if(s.posted.begin(), s.posted.end(), [&](const DeferredOperation &op) {
                return op.actor == a.serial && op.codeA == int32_t(code);
            });
        };
        EXPECT_EQ(posted(DeferredCode::destroy), c.deleted ? 1 : 0) << c.inRegion << c.skip;
        EXPECT_EQ(posted(DeferredCode::stopProcessing), c.paused ? 1 : 0) << c.inRegion << c.skip;
        if (c.paused) {
            EXPECT_FALSE(a.processedPerFrame);
            // Back at the origin and inside the view: processedPerFrame is set again by this
            // update alone, before any posted request is applied.
            s.model.setPosition(a, 0, 0);
            s.model.updateActor(a.serial);
            EXPECT_TRUE(a.inView);
            EXPECT_TRUE(a.processedPerFrame);
            EXPECT_EQ(posted(DeferredCode::startProcessing), 1) << "back in view, processed again";
        }
        // Removed so the next case counts dots and requests only for its own actor.
        s.model.deleteActor(a);
    }
}

TEST_F(UpdateTest, HeldKeysRepeatOnlyTheActionsThatAllowIt) {
    ActionRecord everyFrame = test::keyEvent(EventKind::keyDown, 97);
    everyFrame.setKind(ActionKind::changeTransparency);
    everyFrame.setF64(f::transparency, 0.5);
    // The same key with the extra argument set; the assertions show it does not run while the key
    // is held.
    ActionRecord once = test::keyEvent(EventKind::keyDown, 97, true);
    once.setKind(ActionKind::changeZDepth);
    countEvents({everyFrame, once});
    Actor &a = hero();
    s.embedded_ = true;
    a.zDepth = 7;
    // The key is already held when the update runs, so only the first action runs. Transparency
    // becomes 0.5 while the depth keeps the 7 set just before.
    s.keyboard().press(97, true);
    s.model.updateActor(a.serial);
    EXPECT_DOUBLE_EQ(a.transparency, 0.5);
    EXPECT_EQ(a.zDepth, 7) << "repeat-off actions do not run for held keys";
}

TEST_F(UpdateTest, FollowMouseOnOneAxisKeepsTheOther) {
    Actor &a = hero(5, 6);
    // Only x follows the mouse: x becomes 0 while y keeps its 6.
    a.followMouseAxis = XAxis;
    s.model.updateActor(a.serial);
    EXPECT_EQ(a.vars().x, 0);
    EXPECT_EQ(a.vars().y, 6);
    a.followMouseAxis = NoneAxis;
    // With following off, motion resumes from where following left it: 0 + 1 = 1.
    a.vars().xvelocity = 1;
    s.model.updateActor(a.serial);
    EXPECT_EQ(a.vars().x, 1);
}

TEST_F(UpdateTest, ScriptSeesPathMotionAsVelocityOnlyWhileItRuns) {
    Actor &a = hero(10, 10);
    // The earlier position is (10, 10) and the actor is then moved to (13, 10) with no velocity.
    // Preparing for a script reports that 3-pixel step as a velocity of 3 at angle 0.
    s.model.saveAnteriorPosition(a.serial);
    s.model.setPosition(a, 13, 10);
    s.model.prepareForScript(a.serial, -1);
    EXPECT_DOUBLE_EQ(a.vars().xvelocity, 3);
    EXPECT_DOUBLE_EQ(a.vars().angle, 0);
    EXPECT_DOUBLE_EQ(a.vars().diretional_velocity, 3);
    // A script run inside it, preparing the same actor again, keeps the synthetic flag.
    s.model.prepareForScript(a.serial, -1);
    // The script left the synthetic velocity as it was, so applying it restores the real velocity
    // of 0 instead of keeping 3.
    s.model.applyScriptChanges(a.serial, -1);
    EXPECT_DOUBLE_EQ(a.vars().xvelocity, 0) << "unchanged by the script: back to rest";
}

TEST_F(UpdateTest, ScriptChangesApplyInPolarAndCartesianForm) {
    Actor &a = hero(0, 0);
    struct Case {
        const char *what;
        double angle, speed, xv, yv;
        bool polar;
    };
    // Polar cases set angle and speed, where y grows downward: 90 at speed 5 gives (0, -5) and 180
    // at speed 2 gives (-2, 0). The Cartesian case sets (3, 4) directly.
    const Case cases[] = {
        {"angle 90, speed 5", 90, 5, 0, -5, true},
        {"angle 180, speed 2", 180, 2, -2, 0, true},
        {"cartesian 3, 4", 0, 0, 3, 4, false},
    };
    for (const Case &c : cases) {
        a.vars().xvelocity = a.vars().yvelocity = 0;
        // With no valid earlier position there is no displacement to report, so each case starts
        // from the zero velocities set just above.
        a.anteriorValid = 0;
        s.model.prepareForScript(a.serial, -1);
        if (c.polar) {
            a.vars().angle = c.angle;
            a.vars().diretional_velocity = c.speed;
        } else {
            a.vars().xvelocity = c.xv;
            a.vars().yvelocity = c.yv;
        }
        s.model.applyScriptChanges(a.serial, -1);
        EXPECT_NEAR(a.vars().xvelocity, c.xv, 1e-9) << c.what;
        EXPECT_NEAR(a.vars().yvelocity, c.yv, 1e-9) << c.what;
    }
}

TEST_F(UpdateTest, ScriptChangesMovePaintAndFormatText) {
    Actor &a = hero(0, 0);
    TextObject text;
    text.text = RtString("000");
    s.model.setText(a, text);
    // Three digits: a number of 7 is written as "007".
    a.numberDigits = 3;
    s.model.prepareForScript(a.serial, -1);
    a.vars().x = 25;
    // The red adder takes the whole part: 100.7 gives 100.
    a.vars().r = 100.7;
    a.vars().transp = 0.5;
    a.vars().textNumber = 7;
    s.model.applyScriptChanges(a.serial, -1);
    EXPECT_EQ(a.node->localX(), 25);
    EXPECT_EQ(a.color.redAdder, 100);
    EXPECT_DOUBLE_EQ(a.transparency, 0.5);
    EXPECT_STREQ(a.vars().text, "007");
    ASSERT_TRUE(a.text);
    EXPECT_EQ(a.text->text, "007");

    s.model.prepareForScript(a.serial, -1);
    // A number that is not whole ignores the digit count and prints with six decimals: "2.500000".
    a.vars().textNumber = 2.5;
    s.model.applyScriptChanges(a.serial, -1);
    EXPECT_STREQ(a.vars().text, "2.500000");
    s.model.prepareForScript(a.serial, -1);
    // 1e300 has hundreds of digits, so the text is cut to fit the fixed field with its terminator.
    a.vars().textNumber = 1e300;
    s.model.applyScriptChanges(a.serial, -1);
    EXPECT_LT(std::strlen(a.vars().text), sizeof a.vars().text) << "cut to the text field";
    s.model.prepareForScript(a.serial, -1);
    // Writing the text variable directly also replaces the shown text once the changes are
    // applied.
    std::strcpy(a.vars().text, "hello");
    s.model.applyScriptChanges(a.serial, -1);
    EXPECT_EQ(a.text->text, "hello");
}

}  // namespace
}  // namespace tessary::testing
