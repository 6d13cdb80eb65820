// The frame's collision steps as the runtime calls them.
#include "actors/actor_model.h"
#include "actors/collision_pass.h"

namespace tessary {

void ActorModel::prepareCollisions() {
    if (collisions_) collisions_->prepare();
}

void ActorModel::detectCollisions(ActorSerial actor) {
    if (collisions_) collisions_->testActor(actor);
}

void ActorModel::clearContactPairs() {
    if (collisions_) collisions_->clearContacts();
}

}  // namespace tessary
