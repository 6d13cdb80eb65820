/*
 * Answers scripts' questions about actors through the attached services' actor registry. Every
 * method returns kNoActor, 0 or an empty list while nothing is attached. Related actors are
 * returned only when they are themselves live.
 */
#include "script/api/runtime_game_access.h"

#include "actors/actor.h"

namespace tessary {

ActorSerial RuntimeGameAccess::actorNamed(const std::string &name) {
    if (!services_) return kNoActor;
    const std::vector<ActorSerial> *named = services_->actors().actorsNamed(RtString(name.c_str()));
    if (!named) return kNoActor;
    // When several actors share the name, the first live one in the registry's order is returned.
    for (ActorSerial a : *named)
        if (services_->actors().isLive(a)) return a;
    return kNoActor;
}

bool RuntimeGameAccess::alive(ActorSerial actor) {
    return services_ && actor != kNoActor && services_->actors().isLive(actor);
}

uint32_t RuntimeGameAccess::recordAddress(ActorSerial actor) {
    if (!alive(actor)) return 0;
    Actor *a = services_->actors().actor(actor);
    return a ? a->variables.scriptAddress : 0;
}

ActorSerial RuntimeGameAccess::parentOf(ActorSerial actor) {
    if (!alive(actor)) return kNoActor;
    Actor *a = services_->actors().actor(actor);
    // A parent or creator that is no longer live is reported as kNoActor, not as its stale serial.
    return a && alive(a->parent) ? a->parent : kNoActor;
}

ActorSerial RuntimeGameAccess::creatorOf(ActorSerial actor) {
    if (!alive(actor)) return kNoActor;
    Actor *a = services_->actors().actor(actor);
    return a && alive(a->creator) ? a->creator : kNoActor;
}

std::vector<std::string> RuntimeGameAccess::actorNames() {
    std::vector<std::string> names;
    if (!services_) return names;
    for (ActorSerial a : services_->actors().allActors())
        if (const RtString *name = services_->actors().nameOf(a)) {
            std::string n = name->str();
            // Only a name equal to the previous one is skipped, so the order A, A, B, A gives A,
            // B, A.
            if (names.empty() || names.back() != n) names.push_back(n);
        }
    return names;
}

}  // namespace tessary
