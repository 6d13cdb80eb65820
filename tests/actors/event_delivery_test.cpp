/*
 * Tests that EventDelivery picks an actor's event lists for each kind of event (keys, timers,
 * mouse, named finishes, activation, collision) and hands every matching action to a runner in a
 * fixed order. They also test that ActionExecutor runs conditional chains, queues waiting actions
 * and restores the event and collide actors after nested events. RecordingRunner and
 * RecordingOperations stand in as the receiving side, recording tags, serials and actor pairs in
 * call order so each test can compare them. Fixtures build a "Ship" ActorEventSet and fill it with
 * tagged actions made by the helpers in action_fixtures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_fixtures.h"
#include "actors/action_executor.h"
#include "actors/event_delivery.h"

namespace tessary {
namespace {

using namespace test;
using Tags = std::vector<std::string>;

// Records what ran, with the serial it ran under; a hook may raise more events from inside.
class RecordingRunner : public ActionRunner {
public:
    // Records the action's tag, the serial the current delivery stamped on it, and the event and
    // collide actors it was given; the two trailing flags are ignored.
    void execute(ActorEventSet &, ActionRecord &action, ActorSerial eventActor, ActorSerial collideActor, bool,
                 bool) override {
        ran.push_back(tagOf(action));
        serials.push_back(action.eventSerial());
        actors.push_back({eventActor, collideActor});
        if (hook) hook(action);
    }
    Tags ran;
    std::vector<int32_t> serials;
    std::vector<std::pair<ActorSerial, ActorSerial>> actors;
    // Empty by default; when set, it runs inside execute, so a test can raise further events while
    // an action is still running.
    std::function<void(ActionRecord &)> hook;
};

class EventDeliveryTest : public ::testing::Test {
protected:
    // The tagged copy is handed to the set as a unique_ptr, so the set owns it; the returned
    // reference points at the stored record.
    ActionRecord &add(ActionRecord a, const char *tag) {
        return set.addAction(std::make_unique<ActionRecord>(tagged(a, tag)));
    }
    // A mask of -1 has every bit set, so by default no event kind is masked.
    EventTarget target(int32_t mask = -1) { return EventTarget{&set, kActor, mask}; }

    static constexpr ActorSerial kActor = 3;
    ActorEventSet set{RtString("Ship")};
    RecordingRunner runner;
    // Holds the runner, so runner must be declared before delivery for the members to be
    // initialised in that order.
    EventDelivery delivery{runner};
};

// The specific key's list runs before the any-key list, and key-up uses lists of its own; key 99
// has no list of its own, so only "any" runs. The third keyEvent argument marks an action as
// once-only, which runs only when the key is not held.
TEST_F(EventDeliveryTest, KeysRunTheSpecificKeyThenAnyKey) {
    add(keyEvent(EventKind::keyDown, kAnyKey), "any");
    add(keyEvent(EventKind::keyDown, 32), "space");
    add(keyEvent(EventKind::keyDown, 32, true), "spaceOnce");
    add(keyEvent(EventKind::keyUp, kAnyKey), "anyUp");
    add(keyEvent(EventKind::keyUp, 32), "spaceUp");
    delivery.keyDown(target(), 32, false);
    EXPECT_EQ(runner.ran, (Tags{"space", "spaceOnce", "any"}));
    runner.ran.clear();
    delivery.keyDown(target(), 32, true);  // held: the once-only action stays quiet
    EXPECT_EQ(runner.ran, (Tags{"space", "any"}));
    runner.ran.clear();
    delivery.keyUp(target(), 32);
    EXPECT_EQ(runner.ran, (Tags{"spaceUp", "anyUp"}));
    runner.ran.clear();
    delivery.keyDown(target(), 99, false);
    EXPECT_EQ(runner.ran, (Tags{"any"}));
}

// Serials start at 1 and go up by one per delivery; both actions of a delivery share its serial,
// so two deliveries give 1,1,2,2, and eventSerial() reports the latest one.
TEST_F(EventDeliveryTest, EachDeliveryHasItsOwnSerialSharedByItsActions) {
    add(keyEvent(EventKind::keyDown, 32), "a");
    add(keyEvent(EventKind::keyDown, kAnyKey), "b");
    delivery.keyDown(target(), 32, false);
    delivery.keyDown(target(), 32, false);
    EXPECT_EQ(runner.serials, (std::vector<int32_t>{1, 1, 2, 2}));
    EXPECT_EQ(delivery.eventSerial(), 2);
}

// Only the keyDown and timer bits are cleared, so the key and tick actions stay silent while the
// unmasked draw event still runs.
TEST_F(EventDeliveryTest, MaskedEventsRunNothing) {
    add(keyEvent(EventKind::keyDown, 32), "key");
    add(makeAction(EventKind::draw, ActionKind::moveTo), "draw");
    add(namedEvent(EventKind::timer, "tick"), "tick");
    set.timerIds.insert(7, TimerIdEntry{RtString("tick"), 250});
    int32_t mask = -1;
    ASSERT_TRUE(changeEventMask(mask, event_bit::keyDown, false));
    ASSERT_TRUE(changeEventMask(mask, event_bit::timer, false));
    delivery.keyDown(target(mask), 32, false);
    // A masked timer runs no actions but keeps its interval, so it goes on counting.
    EXPECT_EQ(delivery.timer(target(mask), 7), 250u);
    delivery.raise(target(mask), EventKind::draw);
    EXPECT_EQ(runner.ran, (Tags{"draw"}));
    // Timer id 8 has no entry in timerIds and the target at 88 has a null set; both return 0.
    EXPECT_EQ(delivery.timer(target(mask), 8), 0u);  // no such timer
    EXPECT_EQ(delivery.timer(EventTarget{nullptr, kActor, -1}, 7), 0u);
    ASSERT_TRUE(changeEventMask(mask, event_bit::all, true));
    // With every bit enabled again, timer 7 runs "tick" and still returns its interval of 250.
    EXPECT_EQ(delivery.timer(target(mask), 7), 250u);
    EXPECT_EQ(runner.ran, (Tags{"draw", "tick"}));
}

// Only a single event bit or event_bit::all is accepted; 3 sets two bits and 0x800 is not an
// event's bit, so both are refused and mask is left untouched.
TEST_F(EventDeliveryTest, EnableAndDisableRefuseValuesThatAreNotOneEvent) {
    int32_t mask = event_bit::all;
    EXPECT_FALSE(changeEventMask(mask, 3, false));
    EXPECT_FALSE(changeEventMask(mask, 0x800, false));
    EXPECT_EQ(mask, event_bit::all);
    EXPECT_TRUE(changeEventMask(mask, event_bit::all, false));
    EXPECT_EQ(mask, 0);
    EXPECT_TRUE(changeEventMask(mask, event_bit::collision, true));
    EXPECT_EQ(mask, 0x1000);
}

// Each finish runs the list under the given name first, then the list for any name.
TEST_F(EventDeliveryTest, AnimationAndPathFinishRunTheNamedListThenAny) {
    add(namedEvent(EventKind::animationFinish, kAnyAnimation), "anyAnim");
    add(namedEvent(EventKind::animationFinish, "walk"), "walk");
    add(namedEvent(EventKind::pathFinish, ""), "anyPath");
    add(namedEvent(EventKind::pathFinish, "loop"), "loop");
    delivery.animationFinish(target(), RtString("walk"));
    delivery.pathFinish(target(), RtString("loop"));
    delivery.pathFinish(target(), RtString(kAnyPath));  // the any list runs once, not twice
    EXPECT_EQ(runner.ran, (Tags{"walk", "anyAnim", "loop", "anyPath", "anyPath"}));
}

// mouseDown returns true only when a matching action's third mouseEvent argument is 1; button 3
// has no list, and a masked button event returns false.
TEST_F(EventDeliveryTest, MouseDownAnswersWhetherTheActorMayBeDragged) {
    add(mouseEvent(EventKind::mouseDown, 1, 0), "still");
    EXPECT_FALSE(delivery.mouseDown(target(), 1));
    add(mouseEvent(EventKind::mouseDown, 1, 1), "drag");
    EXPECT_TRUE(delivery.mouseDown(target(), 1));
    EXPECT_FALSE(delivery.mouseDown(target(), 3));
    int32_t mask = -1;
    ASSERT_TRUE(changeEventMask(mask, event_bit::mouseButtonDown, false));
    EXPECT_FALSE(delivery.mouseDown(target(mask), 1));
}

// Each activation runs the sender's named list and then the any-actor list. senders counts
// distinct sender names, so a repeated "Key.0" counts once. When "Door.1" brings the count to
// expected (2), the all-actors list runs after "any" and the names are cleared for the next round.
TEST_F(EventDeliveryTest, AllActorsRunsAfterEveryExpectedSenderOnce) {
    add(namedEvent(EventKind::activation, kAllActors), "all");
    add(namedEvent(EventKind::activation, kAnyActor), "any");
    add(namedEvent(EventKind::activation, "Key.0"), "key");
    ActivationSenders senders;
    senders.expected = 2;
    delivery.activation(target(), RtString("Key.0"), senders);
    delivery.activation(target(), RtString("Key.0"), senders);  // the same sender again counts once
    EXPECT_EQ(runner.ran, (Tags{"key", "any", "key", "any"}));
    delivery.activation(target(), RtString("Door.1"), senders);
    EXPECT_EQ(runner.ran, (Tags{"key", "any", "key", "any", "any", "all"}));
    EXPECT_TRUE(senders.names.empty());
}

// The list under the other actor's name runs first, then its clone name, then any; the runner gets
// kActor as event actor and 12 as collide actor.
TEST_F(EventDeliveryTest, CollisionFinishGivesTheOtherActorAsCollideActor) {
    add(namedEvent(EventKind::collisionFinish, kAnyActor), "any");
    add(namedEvent(EventKind::collisionFinish, "Rock.2"), "clone");
    add(namedEvent(EventKind::collisionFinish, "Rock"), "name");
    delivery.collisionFinish(target(), 12, RtString("Rock"), RtString("Rock.2"));
    EXPECT_EQ(runner.ran, (Tags{"name", "clone", "any"}));
    EXPECT_EQ(runner.actors.front(), std::make_pair(kActor, ActorSerial(12)));
}

// A set answering only "Any Actor" skips the lookups under the other actor's names; one that
// gains a list under a name must run it.
TEST_F(EventDeliveryTest, HitsRunTheListsUnderNamesOnceTheSetHasThem) {
    // Runs the same checks for collision and collisionFinish, with a fresh set each time.
    for (EventKind kind : {EventKind::collision, EventKind::collisionFinish}) {
        ActorEventSet hits{RtString("Ship")};
        auto hit = [&] {
            EventTarget t{&hits, kActor, -1};
            if (kind == EventKind::collision)
                delivery.collision(t, 12, RtString("Rock"), RtString("Rock.2"), 0, true);
            else
                delivery.collisionFinish(t, 12, RtString("Rock"), RtString("Rock.2"));
        };
        // The runner is shared by both iterations, so its record is cleared at the start of each
        // one.
        runner.ran.clear();
        hits.addAction(std::make_unique<ActionRecord>(tagged(namedEvent(kind, kAnyActor), "any")));
        hit();
        EXPECT_EQ(runner.ran, (Tags{"any"}));
        hits.addAction(std::make_unique<ActionRecord>(tagged(namedEvent(kind, "Rock.2"), "clone")));
        hit();
        EXPECT_EQ(runner.ran, (Tags{"any", "clone", "any"}));
        hits.addAction(std::make_unique<ActionRecord>(tagged(namedEvent(kind, "Rock"), "name")));
        hit();
        EXPECT_EQ(runner.ran, (Tags{"any", "clone", "any", "name", "clone", "any"}));
    }
}

// Each create action re-raises create from inside the runner. Delivery stops after
// kMaxEventNesting actions, writes the message to stderr and unwinds depth back to 0.
TEST_F(EventDeliveryTest, NestingTooDeepIsRefusedInsteadOfOverflowing) {
    // A Create event whose action raises the Create event again, for ever.
    add(makeAction(EventKind::create, ActionKind::createActor), "create");
    runner.hook = [&](ActionRecord &) { delivery.raise(target(), EventKind::create); };
    testing::internal::CaptureStderr();
    delivery.raise(target(), EventKind::create);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runner.ran.size(), size_t(kMaxEventNesting));
    EXPECT_NE(message.find("nested more than 256 deep"), std::string::npos);
    EXPECT_EQ(delivery.depth(), 0);
    // Once back at the top, events are delivered again.
    runner.hook = nullptr;
    delivery.raise(target(), EventKind::create);
    EXPECT_EQ(runner.ran.size(), size_t(kMaxEventNesting) + 1);
}

// Operations that record what they were asked to do.
class RecordingOperations : public ActionOperations {
public:
    // Captures the executor's event and collide actors at the moment of the call, so tests can
    // check that they are restored after nesting.
    void perform(ActorEventSet &, ActionRecord &action) override {
        performed.push_back(tagOf(action));
        seen.push_back({executor->eventActor(), executor->collideActor()});
        if (hook) hook(action);
    }
    // The returned result decides whether the conditional's member actions are performed.
    bool runConditionalScript(const ActionRecord &action) override {
        conditions.push_back(tagOf(action));
        return result;
    }
    void queueWaitingAction(ActorSerial actor, ActionRecord &action) override {
        queued.push_back({actor, tagOf(action)});
    }
    ActionExecutor *executor = nullptr;
    bool result = true;
    Tags performed, conditions;
    std::vector<std::pair<ActorSerial, ActorSerial>> seen;
    std::vector<std::pair<ActorSerial, std::string>> queued;
    std::function<void(ActionRecord &)> hook;
};

class ActionExecutorTest : public ::testing::Test {
protected:
    // perform reads the current actors through this pointer. operations is declared before
    // executor, and executor before delivery, so each exists before the member that refers to it.
    ActionExecutorTest() { operations.executor = &executor; }
    // A member flag of 1 marks an action as belonging to the conditional chain before it.
    ActionRecord &add(ActionRecord a, const char *tag, bool member = false) {
        a.setU8(action_field::conditionalMember, member ? 1 : 0);
        return set.addAction(std::make_unique<ActionRecord>(tagged(a, tag)));
    }
    void runCreate() { delivery.raise(EventTarget{&set, 4, -1}, EventKind::create); }
    ActorEventSet set{RtString("Ship")};
    RecordingOperations operations;
    ActionExecutor executor{operations};
    EventDelivery delivery{executor};
};

// Conditionals are evaluated through runConditionalScript and never performed. "stray" follows a
// non-member, so it is outside any chain and is never performed, whatever the result.
TEST_F(ActionExecutorTest, AConditionalRunsTheActionsThatBelongToIt) {
    add(makeAction(EventKind::create, ActionKind::conditionalAction), "if");
    add(makeAction(EventKind::create, ActionKind::moveTo), "then1", true);
    add(makeAction(EventKind::create, ActionKind::moveTo), "then2", true);
    add(makeAction(EventKind::create, ActionKind::moveTo), "after");
    add(makeAction(EventKind::create, ActionKind::moveTo), "stray", true);  // after the chain ended
    runCreate();
    EXPECT_EQ(operations.performed, (Tags{"then1", "then2", "after"}));
    operations.performed.clear();
    operations.result = false;
    runCreate();
    EXPECT_EQ(operations.performed, (Tags{"after"}));
}

// The chain takes in members of other events, such as the timer action, and ends at the next
// conditional even when that one is flagged as a member; so "if2" is never evaluated and "member2"
// never runs.
TEST_F(ActionExecutorTest, AChainStopsAtTheNextConditional) {
    add(makeAction(EventKind::create, ActionKind::conditionalAction), "if1");
    add(makeAction(EventKind::timer, ActionKind::moveTo), "member", true);  // of another event, still in the chain
    add(makeAction(EventKind::create, ActionKind::conditionalAction), "if2", true);
    add(makeAction(EventKind::create, ActionKind::moveTo), "member2", true);
    runCreate();
    EXPECT_EQ(operations.conditions, (Tags{"if1"}));
    EXPECT_EQ(operations.performed, (Tags{"member"}));

    ActorEventSet empty{RtString("Lone")};
    ActionRecord &lone =
        empty.addAction(std::make_unique<ActionRecord>(makeAction(EventKind::create, ActionKind::conditionalAction)));
    // A conditional with no actions after it performs nothing.
    executor.execute(empty, lone, 1, kNoActor, false, false);  // nothing after it
    EXPECT_EQ(operations.performed, (Tags{"member"}));
}

// executionMode 1 queues the action on the event actor (4) instead of performing it. The final
// true in the direct execute call marks a run from the queue, so the action is performed then.
TEST_F(ActionExecutorTest, WaitingActionsAreQueuedOnTheEventActorUnlessRunFromTheQueue) {
    ActionRecord wait = makeAction(EventKind::create, ActionKind::moveTo);
    wait.setU8(action_field::executionMode, 1);
    ActionRecord &queued = add(wait, "wait");
    runCreate();
    ASSERT_EQ(operations.queued.size(), 1u);
    EXPECT_EQ(operations.queued[0], std::make_pair(ActorSerial(4), std::string("wait")));
    EXPECT_TRUE(operations.performed.empty());
    executor.execute(set, queued, 4, kNoActor, false, true);
    EXPECT_EQ(operations.performed, (Tags{"wait"}));
}

// The hook runs "inner" with actors 8 and 9 inside "outer"; "second" still sees runCreate's
// actors, and once delivery returns the event actor is kNoActor.
TEST_F(ActionExecutorTest, TheEventAndCollideActorsAreRestoredAfterNestedEvents) {
    add(makeAction(EventKind::create, ActionKind::createActor), "outer");
    add(makeAction(EventKind::create, ActionKind::moveTo), "second");
    ActionRecord &inner = add(makeAction(EventKind::destroy, ActionKind::moveTo), "inner");
    operations.hook = [&](ActionRecord &a) {
        if (tagOf(a) == "outer") executor.execute(set, inner, 8, 9, false, false);
    };
    runCreate();
    EXPECT_EQ(operations.performed, (Tags{"outer", "inner", "second"}));
    EXPECT_EQ(operations.seen, (std::vector<std::pair<ActorSerial, ActorSerial>>{{4, 0}, {8, 9}, {4, 0}}));
    EXPECT_EQ(executor.eventActor(), kNoActor);
}

}  // namespace
}  // namespace tessary
