/*
 * Tests TimerScheduler: it creates timers per actor and name, fires them on a clock, re-arms and
 * counts them down, and removes them. FakeTimerEvents stands for the actors. It returns each
 * actor's event set and whether the actor is processed. On each delivery it looks the timer id up
 * in the set's timerIds, records the time and returns the stored interval, or 0 when there is no
 * record. The scheduler records each timer in the set's timerIds and timerKeys, so tests check
 * both maps alongside liveCount, with events.now as the clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "actors/timer_scheduler.h"

namespace tessary {
namespace {

// Stands for the actors and their event dispatch: records every delivery and, like the timer entry
// point, answers with the interval the event set records for the timer.
class FakeTimerEvents : public TimerEvents {
public:
    ActorEventSet *eventSetOf(ActorSerial actor) override {
        auto found = sets.find(actor);
        return found == sets.end() ? nullptr : found->second;
    }
    bool processedPerFrame(ActorSerial actor) override { return !unprocessed.contains(actor); }
    // Returning 0 marks the timer as having no record, and the scheduler then deletes it;
    // otherwise the returned interval decides the next expiry.
    uint32_t deliverTimer(ActorSerial actor, uint32_t id) override {
        ActorEventSet *set = eventSetOf(actor);
        const TimerIdEntry *entry = set ? set->timerIds.find(id) : nullptr;
        if (!entry) return 0;
        uint32_t interval = entry->interval;
        deliveries.push_back({actor, entry->timerName.str(), now});
        // The hook runs after the delivery is recorded, so a test's hook can destroy or replace
        // the timer during its own expiry.
        if (actions) actions(actor, id);
        return interval;
    }
    int gameRate() override { return rate; }
    int32_t randomNumber() override { return random; }

    struct Delivery {
        ActorSerial actor;
        std::string timer;
        uint32_t at;
    };
    std::map<ActorSerial, ActorEventSet *> sets;
    std::set<ActorSerial> unprocessed;
    std::vector<Delivery> deliveries;
    std::function<void(ActorSerial, uint32_t)> actions;
    // 1000 / 1000 makes a 1 ms floor, and every interval is at least 1 ms already.
    int rate = 1000;  // no floor unless a test sets one
    int32_t random = 0;
    uint32_t now = 0;
};

class TimerSchedulerTest : public ::testing::Test {
protected:
    TimerSchedulerTest()
        : scheduler([this] { return events.now; }), shipSet(RtString("Ship")), rockSet(RtString("Rock")) {
        scheduler.setEvents(&events);
        // Two actors share shipSet, so tests can check that keys and deletions stay per actor
        // within one set.
        events.sets = {{kShip, &shipSet}, {kOtherShip, &shipSet}, {kRock, &rockSet}};
    }

    // Moves the clock on one millisecond at a time, checking for due timers at each, as the event wait does.
    void runFor(uint32_t ms) {
        for (uint32_t i = 0; i < ms; ++i) {
            ++events.now;
            scheduler.runDue();
        }
    }
    uint32_t start(ActorSerial actor, const char *name, int32_t ms, TimerDefinition d = {}) {
        // sets.at throws for an actor with no set, so start is only called for the three actors
        // mapped in the constructor.
        return scheduler.createTimer(actor, *events.sets.at(actor), RtString(name), ms, d);
    }
    std::vector<uint32_t> times() const {
        std::vector<uint32_t> out;
        for (const auto &d : events.deliveries) out.push_back(d.at);
        return out;
    }

    static constexpr ActorSerial kShip = 5, kOtherShip = 6, kRock = 9;
    FakeTimerEvents events;
    TimerScheduler scheduler;
    ActorEventSet shipSet;
    ActorEventSet rockSet;
};

TimerDefinition repeating(int32_t count) {
    TimerDefinition d;
    d.repeatCount = count;
    return d;
}

TEST_F(TimerSchedulerTest, ACountedTimerFiresThatManyTimesAndIsGone) {
    // Started at 0 with 100 ms and a count of 3, it fires at 100, 200 and 300, then leaves the
    // scheduler and both maps of the set.
    uint32_t id = start(kShip, "tick", 100, repeating(3));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(shipSet.timerIds.find(id)->interval, 100u);
    runFor(1000);
    EXPECT_EQ(times(), (std::vector<uint32_t>{100, 200, 300}));
    EXPECT_EQ(scheduler.liveCount(), 0u);
    EXPECT_EQ(shipSet.timerIds.size(), 0u);
    EXPECT_EQ(shipSet.timerKeys.size(), 0u);
}

TEST_F(TimerSchedulerTest, AForeverTimerKeepsFiring) {
    // With no definition the timer repeats for ever: 1000 ms of 50 ms intervals gives 20
    // deliveries and the timer stays live.
    start(kShip, "tick", 50);
    runFor(1000);
    EXPECT_EQ(events.deliveries.size(), 20u);
    EXPECT_EQ(scheduler.liveCount(), 1u);
}

TEST_F(TimerSchedulerTest, OneTimerPerNameAndActor) {
    EXPECT_NE(start(kShip, "tick", 100), 0u);
    // The second tick on the same actor is refused with id 0 and does not change the 100 ms
    // interval, so within 100 ms each of the three timers fires once.
    EXPECT_EQ(start(kShip, "tick", 30), 0u);
    EXPECT_NE(start(kOtherShip, "tick", 100), 0u);  // same event set, another actor
    EXPECT_NE(start(kShip, "tock", 100), 0u);
    EXPECT_EQ(scheduler.liveCount(), 3u);
    EXPECT_EQ(shipSet.timerKeys.size(), 3u);
    runFor(100);
    EXPECT_EQ(events.deliveries.size(), 3u);
}

TEST_F(TimerSchedulerTest, NeverMoreOftenThanOncePerFrame) {
    events.rate = 30;  // 1000 / 30 = 33 ms
    start(kShip, "fast", 5);
    // Due at 5, then every 33 ms: 38, 71 and 104; the expiry at 104 arms the next one for 137.
    runFor(110);
    // The first interval is the timer's own; the later ones are raised to a frame.
    EXPECT_EQ(times(), (std::vector<uint32_t>{5, 38, 71, 104}));

    // A measured rate of 0 counts as 1 frame per second.
    events.deliveries.clear();
    // With one frame per second the expiry at 137 arms the next at 137 + 1000 = 1137.
    events.rate = 0;
    runFor(1100);
    EXPECT_EQ(times(), (std::vector<uint32_t>{137, 1137}));
}

TEST_F(TimerSchedulerTest, RandomIntervalsLieBetweenTheBounds) {
    TimerDefinition d;
    d.kind = kRandomTimer;
    d.secondInterval = 100;
    // Each interval is drawn when the one before it ends.
    events.random = 0;  // the lower bound
    // The timer's 500 ms and secondInterval 100 are the bounds, so a random 0 makes the first
    // interval 100.
    start(kShip, "rnd", 500, d);
    // Set after the start, so only the interval drawn at the expiry at 100 takes the upper bound:
    // 500 ms, ending at 600.
    events.random = 32767;  // the upper bound
    runFor(100);
    ASSERT_EQ(times(), (std::vector<uint32_t>{100}));
    events.random = 16384;  // trunc(0.50002 * 400) + 100
    runFor(500);
    EXPECT_EQ(times(), (std::vector<uint32_t>{100, 600}));
    // The 300 ms drawn at 600 ends at 900.
    runFor(300);
    EXPECT_EQ(times(), (std::vector<uint32_t>{100, 600, 900}));
}

TEST_F(TimerSchedulerTest, IntervalsBelowOneMillisecondAreOne) {
    // Both 0 and -40 become 1 ms, so each of the two timers fires at 1, 2 and 3.
    start(kShip, "zero", 0);
    start(kRock, "negative", -40);
    runFor(3);
    EXPECT_EQ(times(), (std::vector<uint32_t>{1, 1, 2, 2, 3, 3}));
    // The first id handed out is 1, and its record stores the raised interval.
    EXPECT_EQ(shipSet.timerIds.find(1)->interval, 1u);
}

TEST_F(TimerSchedulerTest, DestroyTimerStopsOnlyThatActorsTimer) {
    start(kShip, "tick", 100);
    start(kOtherShip, "tick", 100);
    // Destroying kOtherShip's tick leaves kShip's tick of the same name in the shared set.
    scheduler.destroyTimer(kOtherShip, shipSet, RtString("tick"));
    scheduler.destroyTimer(kRock, rockSet, RtString("tick"));  // nothing of that name: nothing happens
    runFor(200);
    // kShip's tick fires at 100 and 200, and its key is the only one left.
    ASSERT_EQ(events.deliveries.size(), 2u);
    EXPECT_EQ(events.deliveries[0].actor, kShip);
    EXPECT_EQ(shipSet.timerKeys.size(), 1u);
    EXPECT_TRUE(shipSet.timerKeys.contains(timerKey(RtString("tick"), kShip)));
}

TEST_F(TimerSchedulerTest, TimersCountWhetherOrNotTheirActionsRun) {
    // A masked Timer event runs no actions but the entry point still answers with the interval.
    int actionsRun = 0;
    events.actions = [&](ActorSerial, uint32_t) { ++actionsRun; };
    start(kShip, "tick", 10, repeating(2));
    // No actions run at either expiry, yet the two deliveries still use up the count.
    events.actions = nullptr;
    runFor(100);
    EXPECT_EQ(actionsRun, 0);
    EXPECT_EQ(events.deliveries.size(), 2u);
    EXPECT_EQ(scheduler.liveCount(), 0u);
}

TEST_F(TimerSchedulerTest, UnprocessedActorsNeitherFireNorCount) {
    start(kShip, "tick", 10, repeating(2));
    // While kShip is unprocessed, the expiries at 10 through 90 deliver nothing and leave the
    // count at 2, but each one re-arms the timer.
    events.unprocessed.insert(kShip);
    runFor(95);
    EXPECT_TRUE(events.deliveries.empty());
    EXPECT_EQ(scheduler.timer(1)->remaining, 2);
    events.unprocessed.clear();
    runFor(100);
    // Processed again from 95, the timer fires at its next expiry, 100, then at 110, using up the
    // count of 2.
    EXPECT_EQ(times(), (std::vector<uint32_t>{100, 110}));
}

TEST_F(TimerSchedulerTest, ATimerDestroyedByItsOwnActionsIsNotArmedAgain) {
    // The hook destroys the timer during its own first delivery, at 10.
    events.actions = [&](ActorSerial actor, uint32_t) { scheduler.destroyTimer(actor, shipSet, RtString("tick")); };
    start(kShip, "tick", 10);
    runFor(100);
    // Once its own actions have destroyed it, the timer is not armed again, so nothing comes at
    // 20.
    EXPECT_EQ(events.deliveries.size(), 1u);
    EXPECT_EQ(scheduler.liveCount(), 0u);
}

TEST_F(TimerSchedulerTest, ALastExpiryLeavesAKeyThatNamesANewerTimer) {
    // The last expiry's actions replace the timer with a new one of the same name.
    uint32_t replacement = 0;
    events.actions = [&](ActorSerial actor, uint32_t) {
        if (replacement) return;
        scheduler.destroyTimer(actor, shipSet, RtString("tick"));
        // The new tick is created while the old one's last delivery is still running.
        replacement = start(actor, "tick", 30);
    };
    start(kShip, "tick", 10, repeating(1));
    runFor(10);
    ASSERT_NE(replacement, 0u);
    const uint32_t *mapped = shipSet.timerKeys.find(timerKey(RtString("tick"), kShip));
    ASSERT_NE(mapped, nullptr);
    // Removing the spent timer must not drop the key, which now names the replacement.
    EXPECT_EQ(*mapped, replacement);
    EXPECT_TRUE(shipSet.timerIds.contains(replacement));
    runFor(30);
    // The replacement, started at 10 with 30 ms, fires at 40.
    EXPECT_EQ(times(), (std::vector<uint32_t>{10, 40}));
}

TEST_F(TimerSchedulerTest, AnExpiryWhoseRecordIsGoneDeletesTheTimer) {
    uint32_t id = start(kShip, "tick", 10);
    // With the record erased, the fake's delivery answers 0.
    shipSet.timerIds.erase(id);
    runFor(50);
    EXPECT_TRUE(events.deliveries.empty());
    EXPECT_EQ(scheduler.liveCount(), 0u);
    // The timer and its key are deleted at its first expiry.
    EXPECT_EQ(shipSet.timerKeys.size(), 0u);
}

TEST_F(TimerSchedulerTest, DeletingAnActorTakesOnlyItsTimers) {
    start(kShip, "tick", 10);
    start(kShip, "tock", 10);
    uint32_t other = start(kOtherShip, "tick", 10);
    // Only kShip's two timers go; kOtherShip's tick stays in the shared set's maps.
    scheduler.destroyActorTimers(kShip, &shipSet);
    EXPECT_EQ(scheduler.timersOf(kShip).size(), 0u);
    EXPECT_EQ(scheduler.timersOf(kOtherShip), std::vector<uint32_t>{other});
    EXPECT_EQ(shipSet.timerIds.size(), 1u);
    EXPECT_EQ(shipSet.timerKeys.size(), 1u);
}

TEST_F(TimerSchedulerTest, ATimerWhoseActorIsGoneEndsAtItsNextExpiry) {
    start(kShip, "tick", 10);
    events.sets.erase(kShip);  // deleted without its timers being taken down
    events.unprocessed.insert(kShip);
    // With no set and not processed, the timer is still deleted at its expiry at 10 instead of
    // being kept.
    runFor(10);
    EXPECT_EQ(scheduler.liveCount(), 0u);
    EXPECT_TRUE(events.deliveries.empty());
}

TEST_F(TimerSchedulerTest, DueTimersFireOnceEachInTheOrderTheyBecameDue) {
    start(kRock, "late", 40);
    start(kShip, "early", 30);
    start(kOtherShip, "same", 30);
    events.now = 1000;  // long overdue: each fires once, not once per missed interval
    scheduler.runDue();
    ASSERT_EQ(events.deliveries.size(), 3u);
    // early and same are both due at 30 and come in the order they were started; late, due at 40,
    // comes last.
    EXPECT_EQ(events.deliveries[0].timer, "early");
    EXPECT_EQ(events.deliveries[1].timer, "same");
    EXPECT_EQ(events.deliveries[2].timer, "late");
    // A second pass at the same time delivers nothing, so each timer was re-armed past 1000 and
    // not from its missed due time.
    scheduler.runDue();
    EXPECT_EQ(events.deliveries.size(), 3u);
}

TEST(TimerDefinitionTest, UndeclaredNamesRunForeverAtARegularInterval) {
    KeyedTable<RtString, TimerRecord> timers;
    // The record's last field picks the kind: 1 gives kRandomTimer, while 7 gives kRegularTimer.
    timers.insert(RtString("rnd"), TimerRecord{RtString("rnd"), 500, 100, 3, 1});
    timers.insert(RtString("odd"), TimerRecord{RtString("odd"), 500, 100, 3, 7});
    TimerDefinition rnd = timerDefinition(timers, RtString("rnd"));
    EXPECT_EQ(rnd.secondInterval, 100);
    EXPECT_EQ(rnd.repeatCount, 3);
    EXPECT_EQ(rnd.kind, kRandomTimer);
    EXPECT_EQ(timerDefinition(timers, RtString("odd")).kind, kRegularTimer);
    // An undeclared name gets no second interval, repeats for ever and is regular.
    TimerDefinition none = timerDefinition(timers, RtString("none"));
    EXPECT_EQ(none.secondInterval, 0);
    EXPECT_EQ(none.repeatCount, kTimerRepeatForever);
    EXPECT_EQ(none.kind, kRegularTimer);
}

}  // namespace
}  // namespace tessary
