#pragma once
// Timer expiries delivered as Timer events: the scheduler asks, the event delivery runs the actor's
// Timer actions. The actor model says which event set and mask an actor has, and whether it takes
// timer events at all (actors read from the game file do only in embedded mode while active).

#include <functional>

#include "actors/event_delivery.h"
#include "actors/timer_scheduler.h"
#include "game/actor_registry.h"

namespace tessary {

class TimerEventBridge final : public TimerEvents {
public:
    using TargetOf = std::function<EventTarget(ActorSerial)>;
    using Accepts = std::function<bool(ActorSerial)>;
    using Rate = std::function<int()>;

    TimerEventBridge(EventDelivery &delivery, const ActorRegistry &registry, TargetOf targetOf, Accepts accepts,
                     Rate rate);

    ActorEventSet *eventSetOf(ActorSerial actor) override { return targetOf_(actor).set; }
    bool processedPerFrame(ActorSerial actor) override { return registry_.isProcessed(actor); }
    // An actor that takes no timer events runs no actions, but its timers go on as masked ones do.
    uint32_t deliverTimer(ActorSerial actor, uint32_t serviceId) override;
    int gameRate() override { return rate_(); }
    int32_t randomNumber() override;

private:
    EventDelivery &delivery_;
    const ActorRegistry &registry_;
    TargetOf targetOf_;
    Accepts accepts_;
    Rate rate_;
};

}  // namespace tessary
