/*
 * Tests createTimerOperation and destroyTimerOperation through a TimerOperationContext. The
 * fixture is itself the TargetWorld: every actor is active and there are no parents, creators,
 * axis, view or clones, so targets resolve by plain name or by Event Actor. The context joins the
 * scheduler, that world, a table of declared timers, and a lookup that gives both ships one event
 * set and the rock none. Its clock stays at 0 because the tests check the timers' state, never
 * their firing.
 */
#include <gtest/gtest.h>

#include <map>

#include "actors/timer_operations.h"

namespace tessary {
namespace {

// Two ships sharing one event set and a rock without one.
class TimerOperationsTest : public ::testing::Test, public TargetWorld {
protected:
    TimerOperationsTest() {
        ship1 = add("Ship");
        ship2 = add("Ship");
        rock = add("Rock");
        // "three" is declared with a repeat count of 3; as the checks below show, a created timer
        // takes its interval from the operation's argument, not from this record.
        definitions.insert(RtString("three"), TimerRecord{RtString("three"), 100, 0, 3, 2});
    }
    ActorSerial add(const char *name) {
        ActorSerial a = actors.newSerial();
        actors.addActor(a, RtString(name));
        return a;
    }
    const ActorRegistry &registry() override { return actors; }
    bool isActive(ActorSerial) override { return true; }
    ActorSerial parentOf(ActorSerial) override { return kNoActor; }
    ActorSerial creatorOf(ActorSerial) override { return kNoActor; }
    ActorSerial axis() override { return kNoActor; }
    ActorSerial view() override { return kNoActor; }
    ActorSerial findClone(const RtString &) override { return kNoActor; }

    ActorRegistry actors;
    ActorSerial ship1, ship2, rock;
    ActorEventSet shipSet{RtString("Ship")};
    KeyedTable<RtString, TimerRecord> definitions;
    TimerScheduler scheduler{[] { return 0u; }};
    TimerOperationContext context{scheduler, *this, definitions,
                                  [this](ActorSerial a) { return a == rock ? nullptr : &shipSet; }};
};

TEST_F(TimerOperationsTest, CreateStartsOneTimerPerActorWithAnEventSet) {
    EventActors current{ship1, kNoActor};
    // "Ship" names both ships, each with the shared set, so two timers start and the operation
    // answers 1.
    EXPECT_EQ(createTimerOperation(context, current, RtString("Ship"), RtString("three"), 50), 1);
    // Repeating the create on the same actors starts nothing new but still answers 1.
    EXPECT_EQ(createTimerOperation(context, current, RtString("Ship"), RtString("three"), 50), 1);  // already running
    EXPECT_EQ(createTimerOperation(context, current, RtString("Rock"), RtString("three"), 50), 1);  // no set: nothing
    EXPECT_EQ(scheduler.liveCount(), 2u);
    const ActorTimer *timer = scheduler.timer(scheduler.timersOf(ship2).at(0));
    // The interval is the 50 passed to the operation; the count of 3 comes from the declaration.
    EXPECT_EQ(timer->maxInterval, 50);
    EXPECT_EQ(timer->remaining, 3);
    // An empty target name and a name no actor has both answer 0, unlike the rock, which resolves
    // but has no set.
    EXPECT_EQ(createTimerOperation(context, current, RtString(""), RtString("three"), 50), 0);
    EXPECT_EQ(createTimerOperation(context, current, RtString("Nobody"), RtString("three"), 50), 0);
    // A name the game does not declare runs for ever.
    EXPECT_EQ(createTimerOperation(context, current, RtString("Event Actor"), RtString("free"), 10), 1);
    // Event Actor is ship1 here, so the newest of ship1's timers is the undeclared one.
    EXPECT_EQ(scheduler.timer(scheduler.timersOf(ship1).back())->remaining, kTimerRepeatForever);
}

TEST_F(TimerOperationsTest, DestroyStopsOnlyTheEventActorsTimer) {
    EventActors first{ship1, kNoActor}, second{ship2, kNoActor};
    ASSERT_EQ(createTimerOperation(context, first, RtString("Ship"), RtString("three"), 50), 1);
    // Only the event actor's timer of that name is destroyed, although ship1 shares the event set.
    EXPECT_EQ(destroyTimerOperation(context, second, RtString("three")), 1);
    EXPECT_TRUE(scheduler.timersOf(ship2).empty());
    EXPECT_EQ(scheduler.timersOf(ship1).size(), 1u);
    EXPECT_EQ(destroyTimerOperation(context, second, RtString("three")), 1);  // nothing left to stop
    EXPECT_EQ(destroyTimerOperation(context, second, RtString("")), 0);
    // The rock has no event set, so there is nothing to stop, yet the answer is still 1.
    EXPECT_EQ(destroyTimerOperation(context, EventActors{rock, kNoActor}, RtString("three")), 1);
}

}  // namespace
}  // namespace tessary
