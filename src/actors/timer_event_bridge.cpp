/*
 * Implements TimerEvents over injected functions: targets and rates come from the actor model, and
 * deliveries go to EventDelivery.
 */
#include "actors/timer_event_bridge.h"

#include "game/random.h"

namespace tessary {

TimerEventBridge::TimerEventBridge(EventDelivery &delivery, const ActorRegistry &registry, TargetOf targetOf,
                                   Accepts accepts, Rate rate)
    : delivery_(delivery),
      registry_(registry),
      targetOf_(std::move(targetOf)),
      accepts_(std::move(accepts)),
      rate_(std::move(rate)) {}

uint32_t TimerEventBridge::deliverTimer(ActorSerial actor, uint32_t serviceId) {
    EventTarget target = targetOf_(actor);
    // Only the timer bit is cleared, so delivery still answers with the recorded interval and the
    // timer keeps running.
    if (!accepts_(actor)) target.mask &= ~event_bit::timer;
    return delivery_.timer(target, serviceId);
}

int32_t TimerEventBridge::randomNumber() { return libraryRandom().next(); }

}  // namespace tessary
