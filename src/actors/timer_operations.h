#pragma once
// CreateTimer and DestroyTimer, as actions and scripts call them.

#include <functional>

#include "actors/target_resolution.h"
#include "actors/timer_scheduler.h"

namespace tessary {

struct TimerOperationContext {
    TimerScheduler &scheduler;
    TargetWorld &world;
    const KeyedTable<RtString, TimerRecord> &definitions;
    // The actor's event set; null when it has none.
    std::function<ActorEventSet *(ActorSerial)> eventSetOf;
};

// Starts the named timer for every actor the name resolves to that has an event set (once per
// actor and timer name). 0 when the actor name is empty or names no actor; otherwise 1.
int createTimerOperation(TimerOperationContext &context, const EventActors &current, const RtString &actorName,
                         const RtString &timerName, int32_t milliseconds);
// Stops the current event actor's timer of that name. 0 when the name is empty; otherwise 1, also
// when nothing was running.
int destroyTimerOperation(TimerOperationContext &context, const EventActors &current, const RtString &timerName);

}  // namespace tessary
