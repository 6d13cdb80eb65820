// The operations actions and scripts share, on the actors the target names.
#include <algorithm>
#include <cmath>

#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "actors/animation_table.h"
#include "actors/motion_path.h"
#include "actors/timer_operations.h"
#include "game/game_services.h"
#include "game/sound_system.h"
#include "render/tree_node.h"

namespace tessary {

namespace {

// These are animation states as scripts pass them. Forward and backward set the play direction and
// stopped halts frame advance. kNoChange is accepted only by changeAnimation.
constexpr int kForward = 4, kBackward = 5, kStopped = 6, kNoChange = 8;

bool directionState(int state) { return state == kForward || state == kBackward || state == kStopped; }

// Stopped sets framesToAnimate to 0 and leaves the direction flag as it was. Forward or backward
// resets framesToAnimate to -1 and sets the flag.
void applyDirection(Actor &actor, int state) {
    if (state == kStopped) {
        actor.framesToAnimate = 0;
        return;
    }
    actor.framesToAnimate = -1;
    actor.animationDirectionForward = state == kForward ? 1 : 0;
}

}  // namespace

// An invalid state returns 0 before any target is looked up. With kNoChange the direction is left
// alone and selectAnimation gets true as its last argument. Any other state applies the direction
// first and then selects with false.
int ActorBehaviour::changeAnimation(const RtString &target, const RtString &animation, int state) {
    if (!directionState(state) && state != kNoChange) return 0;
    TargetActors found = targets(target, TargetRules{false, true});
    for (Actor *actor : found) {
        if (state != kNoChange) applyDirection(*actor, state);
        model_.selectAnimation(*actor, animation, state == kNoChange);
    }
    // As in the other operations here, 1 means that at least one actor matched, not that every
    // change took effect.
    return found.empty() ? 0 : 1;
}

int ActorBehaviour::changeAnimationDirection(const RtString &target, int state) {
    if (!directionState(state)) return 0;
    TargetActors found = targets(target);
    for (Actor *actor : found) applyDirection(*actor, state);
    return found.empty() ? 0 : 1;
}

// An axis value that pathAxisFromValue rejects returns 0. The path is looked up for each actor,
// and a name that is not found gives a null path and an empty stored name.
int ActorBehaviour::changePath(const RtString &target, const RtString &path, int axis) {
    std::optional<PathAxis> pathAxis = pathAxisFromValue(axis);
    if (!pathAxis) return 0;
    TargetActors found = targets(target);
    for (Actor *actor : found) {
        std::shared_ptr<const MotionPath> motion = model_.pathByName(path);
        model_.setPath(*actor, *pathAxis, motion);
        RtString name = motion ? motion->name() : RtString();
        // An axis that is not Y writes the x name and one that is not X writes the y name, so any
        // axis other than X and Y updates both.
        if (*pathAxis != PathAxis::Y) actor->pathXName = name;
        if (*pathAxis != PathAxis::X) actor->pathYName = name;
    }
    return found.empty() ? 0 : 1;
}

int ActorBehaviour::collisionState(const RtString &target, int state) {
    TargetActors found = targets(target);
    for (Actor *actor : found) model_.setCollisionState(*actor, state != 0);
    return found.empty() ? 0 : 1;
}

int ActorBehaviour::changeTransparency(const RtString &target, double transparency) {
    TargetActors found = targets(target);
    for (Actor *actor : found) model_.setTransparency(*actor, transparency);
    return found.empty() ? 0 : 1;
}

// The string "no parent" removes the parent. Otherwise the parent comes first from target lookup,
// taking the first match, and then from findActor. An unresolved parent returns 0 before any actor
// is changed.
int ActorBehaviour::changeParent(const RtString &target, const RtString &parentName) {
    TargetActors found = targets(target);
    if (found.empty()) return 0;
    Actor *parent = nullptr;
    if (parentName != "no parent") {
        TargetActors parents = targets(parentName);
        if (parents.empty()) {
            ActorSerial named = model_.services().findActor(parentName, true, false, true);
            parent = model_.actor(named);
        } else {
            parent = parents.front();
        }
        if (!parent) return 0;
    }
    for (Actor *actor : found) {
        if (parent)
            model_.setParent(*actor, parent);
        else
            model_.removeParent(*actor);
    }
    return 1;
}

int ActorBehaviour::changeCursor(const RtString &target, const RtString &image, int framesAcross, int framesDown,
                                 int hotSpotX, int hotSpotY) {
    // The casts keep only 16 bits: 70000 becomes 4464 and -1 becomes 65535.
    TargetActors found = targets(target, TargetRules{false, true});
    for (Actor *actor : found)
        model_.setCursor(*actor, image, uint16_t(framesAcross), uint16_t(framesDown), uint16_t(hotSpotX),
                         uint16_t(hotSpotY));
    return found.empty() ? 0 : 1;
}

// The context binds the scheduler, this behaviour, the timer table and a lambda that maps an actor
// serial to its target set. current() is the acting actor.
int ActorBehaviour::createTimer(const RtString &target, const RtString &timer, int milliseconds) {
    GameServices &services = model_.services();
    TimerOperationContext context{services.timerScheduler(), *this, services.timers(),
                                  [this](ActorSerial actor) { return targetOf(actor).set; }};
    return createTimerOperation(context, current(), target, timer, milliseconds);
}

int ActorBehaviour::destroyTimer(const RtString &timer) {
    GameServices &services = model_.services();
    TimerOperationContext context{services.timerScheduler(), *this, services.timers(),
                                  [this](ActorSerial actor) { return targetOf(actor).set; }};
    return destroyTimerOperation(context, current(), timer);
}

// Deletion is only requested here. requestDestroy hides the actor and posts a deferred destroy.
int ActorBehaviour::destroyActor(const RtString &name) {
    TargetActors found = targets(name, TargetRules{true, false});
    for (Actor *actor : found) model_.requestDestroy(*actor);
    return found.empty() ? 0 : 1;
}

int ActorBehaviour::playSound(const RtString &file, int volume, int loop, int pan) {
    return model_.services().soundSystem().playSound(file, volume, loop, pan);
}

int ActorBehaviour::playMusic(const RtString &file, int volume, int loop, int priority) {
    return model_.services().soundSystem().playMusic(file, volume, loop, priority);
}

int ActorBehaviour::visibilityState(const RtString &target, int state) {
    // Only the states 0 to 2 are accepted.
    if (state < VisibilityDisable || state > VisibilityDontDrawOnly) return 0;
    TargetActors found = targets(target);
    for (Actor *actor : found) model_.setVisibility(*actor, state);
    return found.empty() ? 0 : 1;
}

int ActorBehaviour::followMouse(const RtString &target, int axis) {
    if (axis < BothAxis || axis > NoneAxis) return 0;
    TargetActors found = targets(target);
    for (Actor *actor : found) actor->followMouseAxis = axis;
    return found.empty() ? 0 : 1;
}

void ActorBehaviour::setText(const RtString &target, const RtString &text, const RtString &font, int fontParameterA,
                             int fontParameterB) {
    for (Actor *actor : targets(target)) {
        // A view, or an empty text, clears the actor's text instead of setting it.
        if (actor->isView || text.empty()) {
            model_.setText(*actor, std::nullopt);
            continue;
        }
        TextObject object;
        object.text = text;
        object.fontName = font;
        object.fontA = uint16_t(fontParameterA);
        object.fontB = uint16_t(fontParameterB);
        model_.setText(*actor, object);
    }
}

int ActorBehaviour::changeZDepth(const RtString &target, double depth) {
    TargetActors found = targets(target);
    // The depth is scaled by 60000, so 0.5 becomes 30000. NaN or infinity gives 0, and clamping to
    // the int32 range keeps the conversion defined.
    double scaled = std::isfinite(depth) ? std::clamp(depth * 60000.0, -2147483648.0, 2147483647.0) : 0.0;
    for (Actor *actor : found) model_.setZDepth(*actor, int32_t(scaled));
    return found.empty() ? 0 : 1;
}

// The result is 0 if any actor's mask change was refused, yet the other actors are still changed.
// Enabling the collision bit joins the collision set at once, but only with collision actions and
// collision enabled. Disabling it posts a deferred leave and clears the flag immediately.
int ActorBehaviour::changeEventMask(const RtString &target, int32_t bit, bool enable) {
    TargetActors found = targets(target);
    if (found.empty()) return 0;
    int result = 1;
    for (Actor *actor : found) {
        int32_t mask = int32_t(actor->eventMask);
        if (!tessary::changeEventMask(mask, bit, enable)) {
            result = 0;
            continue;
        }
        actor->eventMask = uint32_t(mask);
        if ((bit & event_bit::collision) == 0) continue;
        ActorRegistry &registry = model_.services().actors();
        if (enable && actor->eventSet && actor->eventSet->hasCollisionActions() && actor->collisionEnabled) {
            registry.addToCollisionSet(actor->serial);
            actor->inCollisionSet = 1;
        } else if (!enable && actor->inCollisionSet) {
            model_.services().postActorOperation(deferredOperation(actor->serial, DeferredCode::leaveCollisionSet));
            actor->inCollisionSet = 0;
        }
    }
    return result;
}

int ActorBehaviour::eventEnable(const RtString &target, int32_t bit) { return changeEventMask(target, bit, true); }
int ActorBehaviour::eventDisable(const RtString &target, int32_t bit) { return changeEventMask(target, bit, false); }

// The position goes through setPosition, while the path positions are written straight into the
// script record.
int ActorBehaviour::toAnteriorPosition(const RtString &target) {
    TargetActors found = targets(target);
    for (Actor *actor : found) {
        model_.setPosition(*actor, actor->anteriorX, actor->anteriorY);
        actor->vars().pathxpos = actor->anteriorPathX;
        actor->vars().pathypos = actor->anteriorPathY;
    }
    return found.empty() ? 0 : 1;
}

int ActorBehaviour::moveTo(const RtString &target, double x, double y, double velocity) {
    TargetActors found = targets(target);
    for (Actor *actor : found) model_.startMoveTo(*actor, x, y, velocity);
    return found.empty() ? 0 : 1;
}

// The receiver is found by clone name and is told the event actor's clone name. A missing event
// actor or receiver returns 0.
int ActorBehaviour::sendActivationEvent(const RtString &cloneName) {
    ActorSerial sender = executor_.eventActor();
    Actor *from = model_.actor(sender);
    if (!from) return 0;
    ActorSerial receiverSerial = model_.services().findActor(cloneName, true, false, true);
    Actor *receiver = model_.actor(receiverSerial);
    if (!receiver) return 0;
    activation(*receiver, from->cloneName);
    return 1;
}

RtString ActorBehaviour::eventActorCloneName() {
    Actor *actor = model_.actor(executor_.eventActor());
    return actor ? actor->cloneName : RtString();
}

int ActorBehaviour::physicalResponse(int moveType, int massType, double massEventActor, double massCollideActor,
                                     double eventVelocityMultiplier, double collideVelocityMultiplier) {
    return model_.collisions().physicalResponse(moveType, massType, massEventActor, massCollideActor,
                                                eventVelocityMultiplier, collideVelocityMultiplier);
}

// With no targets, 0 is returned without asking the collision model.
int ActorBehaviour::collisionFree(const RtString &target, int x, int y) {
    TargetActors found = targets(target);
    return found.empty() ? 0 : model_.collisions().collisionFree({found.begin(), found.size()}, x, y);
}

// This counts the active actors registered under the name. A name with none whose text has a dot,
// such as "ship.2", counts 1 if a started or loaded actor answers to it.
int ActorBehaviour::actorCount(const RtString &name) {
    const ActorRegistry &actors = model_.services().actors();
    if (const std::vector<ActorSerial> *named = actors.actorsNamed(name); named && !named->empty()) {
        int count = 0;
        for (ActorSerial serial : *named) count += isActive(serial) ? 1 : 0;
        return count;
    }
    if (name.find('.') == RtString::npos) return 0;
    ActorSerial clone = actors.started(name);
    if (clone == kNoActor) clone = actors.loaded(name);
    return clone != kNoActor ? 1 : 0;
}

}  // namespace tessary
