/*
 * Checks that actor timers held by the runtime's TimerScheduler follow the game clock: time passed
 * while paused is not counted, a suspended game runs none, and unloading removes them all. Each
 * test hooks a logging TimerEvents into the scheduler and creates one timer. It drives the game
 * clock with advance and runDueTimers, then unhooks the events before the local object goes away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actors/timer_scheduler.h"
#include "runtime_fixture.h"
#include "shell/game_runtime.h"

namespace tessary::testing {
namespace {

// One actor with one event set; every delivery is logged with the game clock.
class LoggingTimerEvents : public TimerEvents {
public:
    ActorEventSet *eventSetOf(ActorSerial) override { return &set; }
    bool processedPerFrame(ActorSerial) override { return true; }
    // Returns 0 when the id has no entry. Otherwise it records the current clock and hands the
    // entry's interval back to the scheduler.
    uint32_t deliverTimer(ActorSerial, uint32_t id) override {
        const TimerIdEntry *entry = set.timerIds.find(id);
        if (!entry) return 0;
        firedAt.push_back(gameClock().now());
        return entry->interval;
    }
    int gameRate() override { return 30; }
    int32_t randomNumber() override { return 0; }

    ActorEventSet set{RtString("Ship")};
    std::vector<uint32_t> firedAt;
};

using ActorTimers = RuntimeFixture;

TEST_F(ActorTimers, PausedTimeDoesNotCountTowardsAnInterval) {
    LoggingTimerEvents events;
    TimerScheduler &timers = runtime().timerScheduler();
    timers.setEvents(&events);
    uint32_t start = gameClock().now();
    // The fake ignores the serial, so 7 needs no actor behind it; a nonzero id is the created
    // timer.
    ASSERT_NE(timers.createTimer(7, events.set, RtString("tick"), 1000, TimerDefinition{}), 0u);

    gameClock().advance(400);
    runtime().runDueTimers();
    runtime().pauseGame(true);
    gameClock().advance(5000);
    runtime().runDueTimers();
    EXPECT_TRUE(events.firedAt.empty());
    runtime().pauseGame(false);
    gameClock().advance(599);
    runtime().runDueTimers();
    EXPECT_TRUE(events.firedAt.empty());
    gameClock().advance(1);
    runtime().runDueTimers();
    // Paused at 400 ms, the clock holds through the 5000 ms advance. So 400 + 599 leaves the timer
    // 1 ms short, and the final advance fires it at start + 1000.
    EXPECT_EQ(events.firedAt, std::vector<uint32_t>{start + 1000});
    timers.setEvents(nullptr);
}

TEST_F(ActorTimers, SuspendedGamesRunNoTimers) {
    LoggingTimerEvents events;
    TimerScheduler &timers = runtime().timerScheduler();
    timers.setEvents(&events);
    ASSERT_NE(timers.createTimer(7, events.set, RtString("tick"), 10, TimerDefinition{}), 0u);
    runtime().suspendGame(true);
    gameClock().advance(50);  // the fixed source moves on; a suspended game does not look at it
    runtime().runDueTimers();
    EXPECT_TRUE(events.firedAt.empty());
    runtime().suspendGame(false);
    timers.setEvents(nullptr);
}

TEST_F(ActorTimers, UnloadingTheGameStopsEveryTimer) {
    LoggingTimerEvents events;
    TimerScheduler &timers = runtime().timerScheduler();
    timers.setEvents(&events);
    ASSERT_NE(timers.createTimer(7, events.set, RtString("tick"), 10, TimerDefinition{}), 0u);
    runtime().unloadGame();
    // Unloading removes the timer itself, not just its deliveries.
    EXPECT_EQ(timers.liveCount(), 0u);
    gameClock().advance(100);
    runtime().runDueTimers();
    EXPECT_TRUE(events.firedAt.empty());
    timers.setEvents(nullptr);
}

}  // namespace
}  // namespace tessary::testing
