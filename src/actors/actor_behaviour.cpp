// Event sets on actors and the delivery of events to them.
#include "actors/actor_behaviour.h"

#include <algorithm>

#include "actors/actor_model.h"
#include "game/game_services.h"
#include "game/script_system.h"

namespace tessary {

// Member order matters here: executor_ is built from *this and delivery_ from executor_, so the
// header must keep declaring model_, sets_, executor_ and delivery_ in that order. The timer
// bridge gets three things: targets through targetOf with its masks, an acceptance test that
// always passes, and the step rate read from the model on each call.
ActorBehaviour::ActorBehaviour(ActorModel &model) : model_(model), executor_(*this), delivery_(executor_) {
    timerBridge_ = std::make_unique<TimerEventBridge>(
        delivery_, model_.services().actors(), [this](ActorSerial actor) { return targetOf(actor); },
        // The bridge masks the timer bit itself; the file-actor rule is already in the target.
        [](ActorSerial) { return true; }, [this] { return int(model_.gameStepRate()); });
}

ActorBehaviour::~ActorBehaviour() = default;

// ---- Event sets ---------------------------------------------------------------------------------

void ActorBehaviour::attachEventSet(Actor &actor, bool createIfMissing) {
    // An actor that already holds a set, or names none, is left alone, so an empty set name never
    // looks up or creates anything.
    if (actor.eventSet || actor.eventSetName.empty()) return;
    GameServices &services = model_.services();
    ActorEventSet *set = sets_.find(actor.eventSetName);
    // A registered set wins. Otherwise, with a game stream open, the set is read from it, passing
    // createIfMissing through. Without a stream, an empty set is created only when createIfMissing
    // is true.
    if (!set && services.gameStream()) {
        GuardedReadStream in(services.gameStream());
        set = sets_.setFor(actor.eventSetName, services.indexes(), &in, services.formatVersion(), createIfMissing);
    } else if (!set && createIfMissing) {
        set = sets_.setFor(actor.eventSetName, services.indexes(), nullptr, services.formatVersion(), true);
    }
    if (!set) return;
    // For format versions below 4 the set is adjusted, with the predicate telling which animation
    // names this actor has (an index of 0 or more).
    if (services.formatVersion() < 4)
        set->moveUnknownAnimationFinishToAny(
            [&](const RtString &name) { return model_.animationIndex(actor, name) >= 0; });
    // Every other actor of the name without a set takes it too.
    if (const std::vector<ActorSerial> *named = services.actors().actorsNamed(actor.name)) {
        // Only actors of the same name and set name that still hold no set take the pointer. Each
        // shareEventSet adds one use in the table, so the count matches the number of actors
        // holding the set.
        for (ActorSerial serial : *named) {
            Actor *other = model_.actor(serial);
            if (other && !other->eventSet && other->eventSetName == actor.eventSetName) shareEventSet(*other, set);
        }
    }
    // The actor may be among the named actors and so already hold the set from the loop; otherwise
    // it takes it here.
    if (!actor.eventSet) shareEventSet(actor, set);
}

void ActorBehaviour::shareEventSet(Actor &actor, ActorEventSet *set) {
    // Sharing the set already held is a no-op, so repeated calls never raise the use count. A
    // different set first gives back the old one, and a null set only releases.
    if (actor.eventSet == set) return;
    releaseEventSet(actor);
    if (!set) return;
    actor.eventSet = set;
    sets_.use(*set);
}

void ActorBehaviour::releaseEventSet(Actor &actor) {
    // The actor's pointer is cleared before the table's release, which is passed null when the
    // actor held no set.
    ActorEventSet *set = actor.eventSet;
    actor.eventSet = nullptr;
    sets_.release(set);
}

bool ActorBehaviour::acceptsFileEvents(const Actor &actor) const {
    // Actors not from the game file always accept. Stored actors accept only while the services
    // report an embedded game and the actor is active.
    return !actor.definedInGameFile || (model_.services().embedded() && actor.active);
}

EventTarget ActorBehaviour::targetOf(Actor &actor) {
    // A set registered after the actor was read (the sequential layout) is found on first use.
    if (!actor.eventSet && actor.eventSetMissedAt != sets_.registrations()) {
        ActorEventSet *set = actor.eventSetName.empty() ? nullptr : sets_.find(actor.eventSetName);
        if (set)
            shareEventSet(actor, set);
        else
            actor.eventSetMissedAt = sets_.registrations();
    }
    // The mask is copied into the target, so clearing bits below never changes the actor's own
    // eventMask.
    EventTarget target{actor.eventSet, actor.serial, int32_t(actor.eventMask)};
    if (!acceptsFileEvents(actor))
        target.mask &= ~(event_bit::collision | event_bit::timer | event_bit::keyDown | event_bit::keyUp);
    // Stored actors outside game mode also lose mouse button bits; mouseDown and mouseUp below
    // return early for the same case.
    if (actor.definedInGameFile && !model_.services().gameMode())
        target.mask &= ~(event_bit::mouseButtonDown | event_bit::mouseButtonUp);
    return target;
}

EventTarget ActorBehaviour::targetOf(ActorSerial serial) {
    Actor *actor = model_.actor(serial);
    // An unknown serial yields a default-constructed target.
    return actor ? targetOf(*actor) : EventTarget{};
}

// ---- Raising events -----------------------------------------------------------------------------

void ActorBehaviour::raise(Actor &actor, EventKind kind) { delivery_.raise(targetOf(actor), kind); }

void ActorBehaviour::raiseCreate(Actor &actor) {
    // Create fires once per actor. Because the flag is set before delivery, a Create raised again
    // from its own actions is ignored, and the pending flag is cleared.
    if (actor.createEventFired) return;
    actor.createEventFired = 1;
    actor.createEventPending = 0;
    delivery_.raise(targetOf(actor), EventKind::create);
}

void ActorBehaviour::raiseDestroy(Actor &actor) {
    // No Destroy events are raised while the services report that actors are being destroyed.
    if (model_.services().destroyingActors()) return;
    delivery_.raise(targetOf(actor), EventKind::destroy);
}

void ActorBehaviour::keyDown(Actor &actor, int32_t key, bool repeat) {
    delivery_.keyDown(targetOf(actor), key, repeat);
}

void ActorBehaviour::keyUp(Actor &actor, int32_t key) { delivery_.keyUp(targetOf(actor), key); }

bool ActorBehaviour::mouseDown(Actor &actor, uint8_t button) {
    // Outside a running game a stored actor may always be dragged.
    if (actor.definedInGameFile && !model_.services().gameMode()) return true;
    return delivery_.mouseDown(targetOf(actor), button);
}

void ActorBehaviour::mouseUp(Actor &actor, uint8_t button) {
    if (actor.definedInGameFile && !model_.services().gameMode()) return;
    delivery_.mouseUp(targetOf(actor), button);
}

void ActorBehaviour::animationFinish(Actor &actor) { delivery_.animationFinish(targetOf(actor), actor.animationName); }

void ActorBehaviour::pathFinish(Actor &actor) {
    // The X path is used when present, else the Y path. The name follows the same choice and is
    // empty when neither path exists.
    const MotionPath *path = actor.paths.x ? actor.paths.x.get() : actor.paths.y.get();
    RtString name = path ? (actor.paths.x ? actor.pathXName : actor.pathYName) : RtString();
    delivery_.pathFinish(targetOf(actor), name);
}

void ActorBehaviour::activation(Actor &receiver, const RtString &senderClone) {
    // The sender names go to delivery by reference. They are moved back only if the receiver still
    // exists, found again by serial because the reference may dangle after the actions.
    ActivationSenders senders{receiver.senders, receiver.sendersExpected};
    ActorSerial serial = receiver.serial;
    delivery_.activation(targetOf(receiver), senderClone, senders);
    // The actions may have deleted the receiver.
    if (Actor *still = model_.actor(serial)) still->senders = std::move(senders.names);
}

void ActorBehaviour::runWaitingActions(Actor &actor) {
    if (actor.waiting.size() == 0) return;
    ActorSerial serial = actor.serial;
    // animpos is clamped before the 16-bit cast, so -3 gives frame 0 and 70000 gives 65535 instead
    // of wrapping.
    uint16_t frame = uint16_t(std::clamp(actor.vars().animpos, 0.0, 65535.0));
    actor.waiting.runDue(frame, actor.animationName, [&](ActionRecord &action) {
        // The actor is looked up again for each due action, because an earlier action may have
        // deleted it or dropped its set; actions left over then do nothing.
        Actor *still = model_.actor(serial);
        if (!still || !still->eventSet) return;
        executor_.execute(*still->eventSet, action, serial, kNoActor, false, true);
    });
}

// ---- What the executor asks ---------------------------------------------------------------------

void ActorBehaviour::perform(ActorEventSet &, ActionRecord &action) { performAction(action, *this); }

bool ActorBehaviour::runConditionalScript(const ActionRecord &action) {
    // result starts at 0, so a script that never writes it makes the condition false.
    int32_t result = 0;
    model_.services().scriptSystem().runScript(action.text(action_field::scriptName), executor_.eventActor(),
                                               executor_.collideActor(), &result);
    return result != 0;
}

void ActorBehaviour::queueWaitingAction(ActorSerial serial, ActionRecord &action) {
    // An action for a serial with no actor is dropped; otherwise it is queued under the action's
    // own event serial.
    if (Actor *actor = model_.actor(serial)) actor->waiting.queue(action, action.eventSerial());
}

void ActorBehaviour::runScript(const ActionRecord &action) {
    model_.services().scriptSystem().runScript(action.text(action_field::scriptName), executor_.eventActor(),
                                               executor_.collideActor(), nullptr);
}

// ---- TargetWorld --------------------------------------------------------------------------------

const ActorRegistry &ActorBehaviour::registry() { return model_.services().actors(); }

bool ActorBehaviour::isActive(ActorSerial serial) {
    Actor *actor = model_.actor(serial);
    // Unknown serials count as inactive, and parentOf and creatorOf give kNoActor for them.
    return actor && actor->active;
}

ActorSerial ActorBehaviour::parentOf(ActorSerial serial) {
    Actor *actor = model_.actor(serial);
    return actor ? actor->parent : kNoActor;
}

ActorSerial ActorBehaviour::creatorOf(ActorSerial serial) {
    Actor *actor = model_.actor(serial);
    return actor ? actor->creator : kNoActor;
}

ActorSerial ActorBehaviour::axis() { return model_.services().axisActor(); }
ActorSerial ActorBehaviour::view() { return model_.services().viewActor(); }

ActorSerial ActorBehaviour::findClone(const RtString &cloneName) {
    return model_.services().findActor(cloneName, true, false, true);
}

TargetActors ActorBehaviour::targets(const RtString &name, TargetRules rules) {
    TargetActors found;
    // Names resolve relative to the current event and collide actors; serials whose actors no
    // longer exist are skipped.
    for (ActorSerial serial : resolveTarget(name, current(), *this, rules))
        if (Actor *actor = model_.actor(serial)) found.push_back(actor);
    return found;
}

}  // namespace tessary
