// Starting an actor for the game, and asking for its deletion between frames.
#include "actors/actor_model.h"
#include "actors/event_kind.h"
#include "actors/event_set.h"
#include "game/game_services.h"

namespace tessary {

void ActorModel::activate(Actor &actor) {
    if (!actor.active) forgetInactive(actor);
    actor.active = 1;
    ActorRegistry &registry = services_->actors();
    registry.eraseLoaded(actor.cloneName, actor.serial);
    registry.eraseLoaded(actor.name, actor.serial);
    registry.setStarted(actor.cloneName, actor.serial);
    registry.setStarted(actor.name, actor.serial);
    // Another loaded actor of the name, if any, now answers to the name in the loaded table.
    if (registry.loaded(actor.name) == kNoActor && inactiveByName_.contains(actor.name.str())) {
        if (const std::vector<ActorSerial> *named = registry.actorsNamed(actor.name)) {
            for (ActorSerial other : *named) {
                Actor *candidate = this->actor(other);
                if (candidate && candidate != &actor && !candidate->active &&
                    registry.loaded(candidate->cloneName) == other) {
                    registry.setLoaded(actor.name, other);
                    break;
                }
            }
        }
    }
    actor.processedPerFrame = 1;
    services_->postActorOperation(deferredOperation(actor.serial, DeferredCode::startProcessing));
    // Only an actor that can answer a collision takes part in the collision pass.
    if (actor.eventSet && actor.eventSet->hasCollisionActions() && actor.collisionEnabled &&
        (actor.eventMask & event_bit::collision) != 0) {
        registry.addToCollisionSet(actor.serial);
        actor.inCollisionSet = 1;
    }
}

void ActorModel::requestDestroy(Actor &actor) {
    if (actor.destroyRequested) return;
    actor.destroyRequested = true;
    setVisibility(actor, VisibilityDisable);
    services_->markDestroyed(actor.cloneName);
    services_->postActorOperation(deferredOperation(actor.serial, DeferredCode::destroy));
}

}  // namespace tessary
