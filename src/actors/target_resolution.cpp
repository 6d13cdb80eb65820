#include "actors/target_resolution.h"

namespace tessary {

namespace {

// The actor a marker name stands for; kNoActor for other names and for markers with no actor.
ActorSerial markedActor(const RtString &name, const EventActors &current, TargetWorld &world, TargetRules rules) {
    if (name == "Event Actor") return current.eventActor;
    if (name == "Collide Actor") return rules.collideActorKnown ? current.collideActor : kNoActor;
    if (current.eventActor == kNoActor) return kNoActor;
    if (name == "Parent Actor") {
        ActorSerial parent = world.parentOf(current.eventActor);
        return parent == world.axis() ? kNoActor : parent;
    }
    if (name == "Creator Actor") return world.creatorOf(current.eventActor);
    return kNoActor;
}

}  // namespace

TargetSerials resolveTarget(const RtString &name, const EventActors &current, TargetWorld &world, TargetRules rules) {
    const ActorRegistry &registry = world.registry();
    auto allowed = [&](ActorSerial actor) { return rules.viewAllowed || actor != world.view(); };

    ActorSerial marked = markedActor(name, current, world, rules);
    if (marked != kNoActor && registry.isLive(marked)) return allowed(marked) ? TargetSerials{marked} : TargetSerials{};

    // A list of its own: the operation may then create or delete actors of this name.
    TargetSerials found;
    if (const std::vector<ActorSerial> *named = registry.actorsNamed(name); named && !named->empty()) {
        for (ActorSerial actor : *named)
            if (world.isActive(actor) && allowed(actor)) found.push_back(actor);
        return found;
    }
    if (name.find('.') != RtString::npos) {
        ActorSerial clone = world.findClone(name);
        if (clone != kNoActor && allowed(clone)) found.push_back(clone);
    }
    return found;
}

}  // namespace tessary
