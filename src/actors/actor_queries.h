#pragma once
// What the script system asks of the actor layer beyond the shared operations: the actors under a
// window point, the actors whose pictures touch another's (both from the image tree), and the
// script actions of the game's event sets.

#include <cstdint>
#include <string>
#include <vector>

#include "game/actor_registry.h"

namespace tessary {

// A Script Editor or Conditional Action of an event set: where it is, as people read it, and the
// name of its script.
struct ScriptActionSite {
    std::string place;  // set name, "->", event text, "->", action text, cut before the first " ("
    std::string scriptName;
};

class ActorQueries {
public:
    virtual ~ActorQueries() = default;
    // The live actors under the point, top-most first; the view and the regions are never listed.
    virtual std::vector<ActorSerial> actorsAtPoint(int32_t x, int32_t y) = 0;
    // The live, collision-enabled actors whose pictures share a solid pixel with the actor's, each once,
    // in the order the tree lists them; never the actor itself.
    virtual std::vector<ActorSerial> actorsTouching(ActorSerial actor) = 0;
    // Every script action of every registered event set, sets in table order, actions in stored order.
    virtual std::vector<ScriptActionSite> scriptActionSites() = 0;
};

}  // namespace tessary
