#pragma once
// Who receives a key in game mode: for every event set on the key-down (or key-up) list, every actor
// of the set's name that is processed per frame. The answer is a copy, so the actions the keys run
// may create and destroy actors and sets without disturbing the walk.

#include <vector>

#include "actors/event_set_table.h"
#include "game/actor_registry.h"

namespace tessary {

// `kind` is EventKind::keyDown or EventKind::keyUp; any other kind has no receivers.
std::vector<ActorSerial> keyEventReceivers(const EventSetTable &sets, const ActorRegistry &registry, EventKind kind);

}  // namespace tessary
