#pragma once
// Which actors an operation that takes an actor name acts on: the actor a marker name stands for
// ("Event Actor", "Collide Actor", "Parent Actor", "Creator Actor"), else every active actor of that
// name in creation order, else the actor of that clone name.

#include "data/small_list.h"
#include "game/actor_registry.h"

namespace tessary {

// What resolving a name needs of the actors.
class TargetWorld {
public:
    virtual ~TargetWorld() = default;
    virtual const ActorRegistry &registry() = 0;
    virtual bool isActive(ActorSerial actor) = 0;
    virtual ActorSerial parentOf(ActorSerial actor) = 0;
    virtual ActorSerial creatorOf(ActorSerial actor) = 0;
    virtual ActorSerial axis() = 0;
    virtual ActorSerial view() = 0;
    // The actor of a clone name, loaded and started if it is a stored one; kNoActor when none.
    virtual ActorSerial findClone(const RtString &cloneName) = 0;
};

struct TargetRules {
    // ChangeAnimation and ChangeCursor do not know "Collide Actor".
    bool collideActorKnown = true;
    // DestroyActor never acts on the view.
    bool viewAllowed = true;
};

// The current event and collide actors of the action or script that asks.
struct EventActors {
    ActorSerial eventActor = kNoActor;
    ActorSerial collideActor = kNoActor;
};

// Most names stand for one actor, and an action resolves its target every time it runs.
using TargetSerials = SmallList<ActorSerial, 4>;
class Actor;
// The actors of those serials.
using TargetActors = SmallList<Actor *, 4>;

// Empty when nothing answers to the name (which is not an error).
TargetSerials resolveTarget(const RtString &name, const EventActors &current, TargetWorld &world,
                            TargetRules rules = {});

}  // namespace tessary
