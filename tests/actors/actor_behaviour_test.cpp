// Actors with event sets: attaching and releasing sets, events on actors, the operations actions
// call, timers on actors, activation events and waiting actions.
#include "actors/actor_behaviour.h"
#include "action_fixtures.h"
#include "actor_test_support.h"
#include "actors/action_fields.h"
#include "actors/event_kind.h"

namespace tessary::testing {
namespace {

using test::makeAction;
namespace f = action_field;

// Fixture for actors with event sets, running in game mode but not embedded. Tests that need keys,
// timers or the instance-read path of createActor set s.embedded_ themselves. The "hero" sprite
// has a one-frame "still" and a four-frame "walk"; "dot" has only "still".
class BehaviourTest : public ActorTest {
protected:
    BehaviourTest() {
        s.gameMode_ = true;
        s.addSprite("hero", {{"still", 1}, {"walk", 4}});
        s.addSprite("dot", {{"still", 1}});
    }

    ActorBehaviour &behaviour() { return s.model.behaviour(); }

    // A registered set for `name` holding `actions`.
    ActorEventSet &setFor(const char *name, const std::vector<ActionRecord> &actions) {
        auto set = std::make_unique<ActorEventSet>(RtString(name));
        for (const ActionRecord &a : actions) set->addAction(std::make_unique<ActionRecord>(a));
        return behaviour().eventSets().add(std::move(set));
    }

    // Reads a stored record for `name` and activates it, so the actor sits in the started tables
    // and has an event set attached if one is registered. Only "hero" also gets its "walk"
    // animation.
    Actor &stored(const char *name, double x = 0, double y = 0) {
        StoredActorRecord r = storedActor(name);
        r.animations = {plainAnimation("still")};
        if (std::string(name) == "hero") r.animations.push_back(plainAnimation("walk"));
        r.initialAnimation = RtString("still");
        r.originX = int32_t(x);
        r.originY = int32_t(y);
        Actor &a = s.actor(s.readRecord(r, 29));
        s.model.activate(a);
        return a;
    }

    // A createActor action for "dot". absoluteOrDrag 0 places the copy relative to the event
    // actor: for a hero at (40, 30), (10, 5) gives (50, 35). A value of 1 uses the coordinates as
    // they stand.
    static ActionRecord createDot(EventKind on, int x, int y, bool absolute) {
        ActionRecord a = makeAction(on, ActionKind::createActor);
        a.setText(f::name, RtString("dot"));
        a.setText(f::createAnimation, RtString("still"));
        a.setText(f::createParent, RtString("no parent"));
        a.setText(f::createPath, RtString("no path"));
        a.setI32(f::createX, x);
        a.setI32(f::createY, y);
        a.setU8(f::absoluteOrDrag, absolute ? 1 : 0);
        return a;
    }

    // The default target "Event Actor" makes the action change the actor whose event ran.
    static ActionRecord transparency(EventKind on, double t, const char *target = "Event Actor") {
        ActionRecord a = makeAction(on, ActionKind::changeTransparency, target);
        a.setF64(f::transparency, t);
        return a;
    }

    // A name with no registered list has no actors, so a null list counts as zero.
    size_t count(const char *name) {
        const std::vector<ActorSerial> *list = s.actors().actorsNamed(RtString(name));
        return list ? list->size() : 0;
    }

    TestServices s;
};

TEST_F(BehaviourTest, ActorsOfANameShareTheirSetUntilTheLastOneGoes) {
    ActorEventSet &set = setFor("hero", {transparency(EventKind::create, 0.5)});
    Actor &first = stored("hero");
    Actor &second = stored("hero");
    EXPECT_EQ(first.eventSet, &set);
    EXPECT_EQ(second.eventSet, &set);
    EXPECT_EQ(set.users, 2);
    // The set count is taken before any deletion, so the final check shows that exactly one set
    // left the registry.
    size_t sets = behaviour().eventSets().size();
    s.model.deleteActor(first);
    // One user remains, so the set is still registered.
    EXPECT_EQ(behaviour().eventSets().find(RtString("hero")), &set);
    s.model.deleteActor(second);
    EXPECT_EQ(behaviour().eventSets().find(RtString("hero")), nullptr) << "the last user's release deletes the set";
    EXPECT_EQ(behaviour().eventSets().size(), sets - 1);
}

TEST_F(BehaviourTest, ASetRegisteredAfterItsActorIsFoundOnFirstUse) {
    Actor &hero = stored("hero");
    EXPECT_EQ(hero.eventSet, nullptr);
    setFor("hero", {transparency(EventKind::create, 0.25)});
    // The hero was made before its set existed, so eventSet is null until raiseCreate looks the
    // set up by name.
    behaviour().raiseCreate(hero);
    EXPECT_DOUBLE_EQ(hero.transparency, 0.25);
}

TEST_F(BehaviourTest, StoredActorsTakeKeysAndTimersOnlyWhileRunningEmbedded) {
    setFor("hero", {});
    Actor &hero = stored("hero");
    // These four event bits reach a stored actor only while the game runs embedded and the actor
    // is active.
    constexpr int32_t fileOnly = event_bit::keyDown | event_bit::keyUp | event_bit::timer | event_bit::collision;
    EXPECT_EQ(behaviour().targetOf(hero).mask & fileOnly, 0);
    s.embedded_ = true;
    EXPECT_EQ(behaviour().targetOf(hero).mask & fileOnly, fileOnly);
    hero.active = 0;
    EXPECT_EQ(behaviour().targetOf(hero).mask & fileOnly, 0);
    // Actors made during play have no such conditions.
    s.embedded_ = false;
    hero.active = 1;
    // A copy made during play keeps all four bits, even when not embedded.
    Actor &copy = s.actor(s.model.createCopy(hero.serial));
    EXPECT_EQ(behaviour().targetOf(copy).mask & fileOnly, fileOnly);
}

TEST_F(BehaviourTest, CreateActorPlacesTheCopyAndRaisesItsCreateEventOnce) {
    setFor("dot", {transparency(EventKind::create, 0.5)});
    setFor("hero", {createDot(EventKind::keyUp, 10, 5, false), createDot(EventKind::keyDown, 3, 4, true)});
    Actor &hero = stored("hero", 40, 30);
    Actor &dotTemplate = stored("dot");
    // The inactive dot is the template for copies. It still counts, so after keyUp the two dots
    // are the template and one new copy.
    dotTemplate.active = 0;
    s.embedded_ = true;
    // keyUp runs only the keyUp action, which makes one relative dot at (40+10, 30+5).
    behaviour().keyUp(hero, 0);
    ASSERT_EQ(count("dot"), 2u);
    Actor &relative = s.actor(s.actors().actorsNamed(RtString("dot"))->back());
    EXPECT_EQ(relative.vars().x, 50) << "relative to the event actor";
    EXPECT_EQ(relative.vars().y, 35);
    EXPECT_EQ(relative.creator, hero.serial);
    EXPECT_TRUE(relative.active);
    EXPECT_DOUBLE_EQ(relative.transparency, 0.5) << "its Create event ran";
    // Zeroing the transparency and raising Create again shows the Create actions do not run a
    // second time.
    relative.transparency = 0;
    behaviour().raiseCreate(relative);
    EXPECT_DOUBLE_EQ(relative.transparency, 0) << "Create runs once per actor";

    // keyDown runs the absolute action, so the new dot sits at (3, 4) whatever the hero's
    // position.
    behaviour().keyDown(hero, 0, false);
    Actor &absolute = s.actor(s.actors().actorsNamed(RtString("dot"))->back());
    EXPECT_EQ(absolute.vars().x, 3);
    EXPECT_EQ(absolute.vars().y, 4);
}

// In embedded mode a name no actor of which is loaded is read from the game file, and that instance
// itself is the new actor, due at start-up or not; once one exists, a copy is made.
TEST_F(BehaviourTest, CreateActorOfANameNotLoadedYetUsesTheInstanceRead) {
    // Each pass builds a fresh TestServices, so the first create always finds no "dot" loaded yet.
    for (bool dueAtStartup : {true, false}) {
        SCOPED_TRACE(dueAtStartup ? "due at start-up" : "not due at start-up");
        TestServices game;
        game.gameMode_ = true;
        game.embedded_ = true;
        game.addSprite("dot", {{"still", 1}});
        StoredActorRecord dot = storedActor("dot");
        dot.animations = {plainAnimation("still")};
        dot.initialAnimation = RtString("still");
        dot.originX = 70;
        dot.originY = 80;
        dot.createAtStartup = dueAtStartup ? 1 : 0;
        game.setGame(29, {dot});
        ActorBehaviour &b = game.model.behaviour();
        auto create = [&](int x) {
            return b.createActor(RtString("dot"), RtString("still"), RtString("no parent"), RtString("no path"), x, 5,
                                 true);
        };
        ActorSerial first = create(3);
        ASSERT_NE(first, kNoActor);
        const std::vector<ActorSerial> *dots = game.actors().actorsNamed(RtString("dot"));
        ASSERT_TRUE(dots);
        // The stored instance itself is moved to (3, 5). No second dot is left at the stored (70,
        // 80).
        EXPECT_EQ(dots->size(), 1u) << "no second dot at the stored place";
        EXPECT_EQ(game.actor(first).vars().x, 3);
        EXPECT_EQ(game.actor(first).vars().y, 5);
        EXPECT_TRUE(game.actor(first).active);
        ActorSerial second = create(9);
        ASSERT_NE(second, kNoActor);
        EXPECT_NE(second, first);
        EXPECT_EQ(dots->size(), 2u);
        EXPECT_EQ(game.actor(first).vars().x, 3) << "the first stays where it was made";
    }
}

// Each refused call returns kNoActor: an unknown actor name, an animation the hero lacks, and an
// empty animation name. None of them adds a hero.
TEST_F(BehaviourTest, CreateActorRefusesMissingNamesAndAnimations) {
    Actor &hero = stored("hero");
    (void)hero;
    EXPECT_EQ(behaviour().createActor(RtString("nobody"), RtString("still"), RtString("no parent"), RtString("no path"),
                                      0, 0, true),
              kNoActor);
    EXPECT_EQ(behaviour().createActor(RtString("hero"), RtString("fly"), RtString("no parent"), RtString("no path"), 0,
                                      0, true),
              kNoActor);
    EXPECT_EQ(
        behaviour().createActor(RtString("hero"), RtString(""), RtString("no parent"), RtString("no path"), 0, 0, true),
        kNoActor);
    EXPECT_EQ(count("hero"), 1u);
}

TEST_F(BehaviourTest, DestroyActorQueuesTheNamedActorAndItsDestroyEventRunsAtDeletion) {
    setFor("dot", {transparency(EventKind::destroy, 0.75, "hero")});
    Actor &hero = stored("hero");
    Actor &dot = stored("dot");
    // Drops the startProcessing posts that activation made, so only the destroy request is left.
    s.posted.clear();
    // "hero" fills the action's target field, but the name field "dot" decides which actor is
    // queued.
    ActionRecord destroy = makeAction(EventKind::create, ActionKind::destroyActor, "hero");
    destroy.setText(f::name, RtString("dot"));
    performAction(destroy, behaviour());
    ASSERT_EQ(s.posted.size(), 1u);
    EXPECT_EQ(s.posted[0].actor, dot.serial) << "the parameter names the actor, not the target";
    // Deleting the dot runs its Destroy action, and that action changes the hero, not the dot.
    s.model.deleteActor(dot);
    EXPECT_DOUBLE_EQ(hero.transparency, 0.75);
}

TEST_F(BehaviourTest, EventEnableAndDisableAcceptOneEventBitAndMoveTheCollisionSet) {
    ActionRecord collide = makeAction(EventKind::collision, ActionKind::changeTransparency);
    collide.setText(f::eventName, RtString("Any Actor"));
    setFor("hero", {collide});
    Actor &hero = stored("hero");
    // Each case gives the bit passed, whether to enable or disable it, the expected return, and
    // the actor's eventMask afterwards. The cases run in order on the same actor, so every mask
    // builds on the one before.
    struct Case {
        int32_t bit;
        bool enable;
        int result;
        uint32_t mask;
    };
    const Case cases[] = {
        {event_bit::timer, false, 1, kEventAll & ~uint32_t(event_bit::timer)},
        {3, false, 0, kEventAll & ~uint32_t(event_bit::timer)},
        {event_bit::timer, true, 1, kEventAll},
        {event_bit::all, false, 1, 0},
        {event_bit::collision, true, 1, uint32_t(event_bit::collision)},
    };
    for (const Case &c : cases) {
        int result = c.enable ? behaviour().eventEnable(RtString("hero"), c.bit)
                              : behaviour().eventDisable(RtString("hero"), c.bit);
        EXPECT_EQ(result, c.result) << c.bit;
        EXPECT_EQ(hero.eventMask, c.mask) << c.bit;
    }
    // Enabling collision put the hero, whose set has a collision action, into the collision set.
    // Disabling it again posts a leaveCollisionSet request instead of removing the hero at once.
    EXPECT_TRUE(s.actors().inCollisionSet(hero.serial));
    s.posted.clear();
    EXPECT_EQ(behaviour().eventDisable(RtString("hero"), event_bit::collision), 1);
    ASSERT_EQ(s.posted.size(), 1u);
    EXPECT_EQ(s.posted[0].codeA, int32_t(DeferredCode::leaveCollisionSet));
}

// Two activated heroes plus one loaded, never-activated hero: only the two active ones are counted
// by name. A clone name counts its one actor, and unknown names count zero.
TEST_F(BehaviourTest, ActorCountCountsActiveActorsAndExistingClones) {
    Actor &a = stored("hero");
    stored("hero");
    Actor &loaded = s.actor(s.readRecord(storedActor("hero"), 29));
    (void)loaded;
    EXPECT_EQ(behaviour().actorCount(RtString("hero")), 2);
    EXPECT_EQ(behaviour().actorCount(a.cloneName), 1);
    EXPECT_EQ(behaviour().actorCount(RtString("hero.99")), 0);
    EXPECT_EQ(behaviour().actorCount(RtString("nobody")), 0);
}

TEST_F(BehaviourTest, TimersOnActorsRunTheirActionsAndEndWithTheActor) {
    ActionRecord tick = createDot(EventKind::timer, 0, 0, true);
    tick.setText(f::eventName, RtString("tick"));
    setFor("hero", {tick});
    Actor &hero = stored("hero");
    stored("dot").active = 0;
    s.embedded_ = true;
    s.actors().startProcessing(hero.serial);
    ActionRecord start = makeAction(EventKind::create, ActionKind::createTimer);
    start.setText(f::name, RtString("tick"));
    start.setU16(f::state, 50);
    // The event-actor target names nobody here, so no timer is created.
    performAction(start, behaviour());  // no event actor: "Event Actor" names nobody
    EXPECT_EQ(s.scheduler.liveCount(), 0u);
    // Naming the actor directly works: the call returns 1 and the hero owns exactly one timer.
    EXPECT_EQ(behaviour().createTimer(RtString("hero"), RtString("tick"), 50), 1);
    std::vector<uint32_t> timers = s.scheduler.timersOf(hero.serial);
    ASSERT_EQ(timers.size(), 1u);
    // Expiring the timer returns its 50 interval and runs "tick", which makes one dot. The
    // inactive template plus that copy makes two.
    EXPECT_EQ(s.scheduler.expire(timers[0]), 50u);
    EXPECT_EQ(count("dot"), 2u);
    // Deleting the hero also ends its timer.
    s.model.deleteActor(hero);
    EXPECT_EQ(s.scheduler.liveCount(), 0u);
}

TEST_F(BehaviourTest, AllActorsActivationRunsAfterEveryExpectedSender) {
    ActionRecord all = transparency(EventKind::activation, 0);
    all.setText(f::eventName, RtString("All Actors"));
    setFor("hero", {all});
    Actor &receiver = stored("hero");
    // The All Actors activation fires only after two distinct senders have sent.
    receiver.sendersExpected = 2;
    Actor &a = stored("dot");
    Actor &b = stored("dot");
    // In game mode both dots get the same clone name, so one is renamed to count as a different
    // sender.
    b.cloneName = RtString("dot.1");
    // Runs an activationEvent action from a throwaway set, with `sender` as the event actor. The
    // action is aimed at the receiver's clone name and filtered on the sender's clone name.
    auto sendFrom = [&](Actor &sender) {
        ActionRecord send = makeAction(EventKind::create, ActionKind::activationEvent, receiver.cloneName.c_str());
        send.setText(f::senderFilter, sender.cloneName);
        auto set = std::make_unique<ActorEventSet>(RtString("sender"));
        ActionRecord &stored = set->addAction(std::make_unique<ActionRecord>(send));
        behaviour().executor().execute(*set, stored, sender.serial, kNoActor, false, false);
    };
    receiver.transparency = 1;
    sendFrom(a);
    sendFrom(a);
    EXPECT_DOUBLE_EQ(receiver.transparency, 1) << "one sender twice counts once";
    sendFrom(b);
    EXPECT_DOUBLE_EQ(receiver.transparency, 0);
    // Firing clears the collected senders, so the next round starts from zero.
    EXPECT_TRUE(receiver.senders.empty());
}

TEST_F(BehaviourTest, WaitingActionsRunAtTheirFrameOnTheActorThatQueuedThem) {
    ActionRecord later = transparency(EventKind::keyDown, 0.5);
    later.setI32(f::keyCode, 65);
    // Execution mode 1 with a frame wait defers the action by two frames. The key code 65 matches
    // the key passed to keyDown below.
    later.setU8(f::executionMode, 1);
    later.setU8(f::waitFrameCount, 1);
    later.setU16(f::waitFrames, 2);
    setFor("hero", {later});
    Actor &hero = stored("hero");
    s.embedded_ = true;
    behaviour().keyDown(hero, 65, false);
    EXPECT_DOUBLE_EQ(hero.transparency, 0);
    EXPECT_EQ(hero.waiting.size(), 1u);
    // animpos is the frame the wait is checked against: at 1 the action is still waiting, and at 2
    // it runs and leaves the queue.
    hero.vars().animpos = 1;
    behaviour().runWaitingActions(hero);
    EXPECT_DOUBLE_EQ(hero.transparency, 0);
    hero.vars().animpos = 2;
    behaviour().runWaitingActions(hero);
    EXPECT_DOUBLE_EQ(hero.transparency, 0.5);
    EXPECT_EQ(hero.waiting.size(), 0u);
}

}  // namespace
}  // namespace tessary::testing
