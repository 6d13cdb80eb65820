/*
 * Runs CreateTimer and DestroyTimer against the scheduler. CreateTimer resolves the actor name
 * with default rules, then starts a timer for each resolved actor that has an event set.
 * DestroyTimer touches only the current event actor.
 */
#include "actors/timer_operations.h"

namespace tessary {

int createTimerOperation(TimerOperationContext &context, const EventActors &current, const RtString &actorName,
                         const RtString &timerName, int32_t milliseconds) {
    if (actorName.empty()) return 0;
    TargetSerials actors = resolveTarget(actorName, current, context.world);
    if (actors.empty()) return 0;
    TimerDefinition definition = timerDefinition(context.definitions, timerName);
    for (ActorSerial actor : actors)
        if (ActorEventSet *set = context.eventSetOf(actor))
            context.scheduler.createTimer(actor, *set, timerName, milliseconds, definition);
    return 1;
}

int destroyTimerOperation(TimerOperationContext &context, const EventActors &current, const RtString &timerName) {
    if (timerName.empty()) return 0;
    if (ActorEventSet *set = context.eventSetOf(current.eventActor))
        context.scheduler.destroyTimer(current.eventActor, *set, timerName);
    return 1;
}

}  // namespace tessary
