/*
 * Runs a TimerScheduler against a TimerEventBridge to check that timer expiries reach the Timer
 * actions of the actor whose timer expired. The bridge gets lambdas that map an actor to its event
 * target, including an event mask, and say whether the actor accepts events. CountingRunner stands
 * in for running actions and records which actor each one ran for. Changing maskOfB and bAccepts
 * between expiries shows that blocked deliveries still count the timer down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_fixtures.h"
#include "actors/timer_event_bridge.h"

namespace tessary {
namespace {

using namespace test;

// Records the event actor and the action's tag for each execution instead of running it.
class CountingRunner : public ActionRunner {
public:
    void execute(ActorEventSet &, ActionRecord &action, ActorSerial eventActor, ActorSerial, bool, bool) override {
        ran.push_back({eventActor, tagOf(action)});
    }
    std::vector<std::pair<ActorSerial, std::string>> ran;
};

// Timers started through the scheduler reach the actors' Timer actions, counted and masked as the
// actor model says.
TEST(TimerEventBridgeTest, ExpiriesRunTheTimerActionsOfTheRightActor) {
    ActorRegistry registry;
    ActorSerial a = registry.newSerial(), b = registry.newSerial();
    registry.addActor(a, RtString("Ship"));
    registry.addActor(b, RtString("Ship"));
    registry.startProcessing(a);
    registry.startProcessing(b);
    ActorEventSet set{RtString("Ship")};
    set.addAction(std::make_unique<ActionRecord>(tagged(namedEvent(EventKind::timer, "tick"), "tick")));

    CountingRunner runner;
    EventDelivery delivery{runner};
    int32_t maskOfB = -1;
    bool bAccepts = true;
    TimerEventBridge bridge(
        delivery, registry,
        [&](ActorSerial actor) {
            // Any actor other than b gets -1, the unmasked value here; b reads maskOfB at each
            // delivery, so the test can change it between expiries.
            return EventTarget{&set, actor, actor == b ? maskOfB : -1};
        },
        [&](ActorSerial actor) { return actor != b || bAccepts; }, [] { return 1000; });
    uint32_t now = 0;
    TimerScheduler scheduler([&] { return now; });
    scheduler.setEvents(&bridge);
    TimerDefinition three;
    three.repeatCount = 3;
    // Both timers fire every 10 ms three times, at 10, 20 and 30.
    scheduler.createTimer(a, set, RtString("tick"), 10, three);
    scheduler.createTimer(b, set, RtString("tick"), 10, three);

    now = 10;
    scheduler.runDue();
    ASSERT_EQ(runner.ran.size(), 2u);
    EXPECT_EQ(runner.ran[0].first, a);
    EXPECT_EQ(runner.ran[1].first, b);
    // B's timer events are masked, then refused: its timer runs silently and still counts down.
    ASSERT_TRUE(changeEventMask(maskOfB, event_bit::timer, false));
    now = 20;
    // At 20 only a's action runs, making 3 executions so far.
    scheduler.runDue();
    maskOfB = -1;
    bAccepts = false;
    now = 30;
    // At 30 b is refused while a runs again, giving 4; each timer has used its three expiries, so
    // none is left live.
    scheduler.runDue();
    EXPECT_EQ(runner.ran.size(), 4u);
    EXPECT_EQ(scheduler.liveCount(), 0u);
}

}  // namespace
}  // namespace tessary
