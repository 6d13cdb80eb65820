/*
 * Walks the chosen key list in its order and, for each set, takes the registry's actors of that
 * set's name in their registry order, keeping only the processed ones.
 */
#include "actors/key_routing.h"

namespace tessary {

std::vector<ActorSerial> keyEventReceivers(const EventSetTable &sets, const ActorRegistry &registry, EventKind kind) {
    std::vector<ActorSerial> receivers;
    // Any other kind returns the empty vector before either list is touched.
    if (kind != EventKind::keyDown && kind != EventKind::keyUp) return receivers;
    const std::vector<ActorEventSet *> &list = kind == EventKind::keyDown ? sets.keyDownSets() : sets.keyUpSets();
    for (const ActorEventSet *set : list) {
        const std::vector<ActorSerial> *named = registry.actorsNamed(set->name());
        if (!named) continue;
        for (ActorSerial actor : *named)
            if (registry.isProcessed(actor)) receivers.push_back(actor);
    }
    return receivers;
}

}  // namespace tessary
