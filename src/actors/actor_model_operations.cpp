// The operations actions and scripts share, as the actor model offers them to the script layer.
#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"

namespace tessary {

// Each operation here passes its arguments unchanged to behaviour_ and returns its result as is,
// so the 1-or-0 result comes from the behaviour. behaviour_ is dereferenced without a check, so it
// must be set before any action or script calls in.
int ActorModel::changeAnimation(const RtString &target, const RtString &animation, int state) {
    return behaviour_->changeAnimation(target, animation, state);
}
int ActorModel::changeAnimationDirection(const RtString &target, int state) {
    return behaviour_->changeAnimationDirection(target, state);
}
int ActorModel::changePath(const RtString &target, const RtString &path, int axis) {
    return behaviour_->changePath(target, path, axis);
}
int ActorModel::collisionState(const RtString &target, int state) { return behaviour_->collisionState(target, state); }
int ActorModel::changeTransparency(const RtString &target, double transparency) {
    return behaviour_->changeTransparency(target, transparency);
}
int ActorModel::changeParent(const RtString &target, const RtString &parent) {
    return behaviour_->changeParent(target, parent);
}
// The cursor parameters reach the behaviour in the same order in which performAction reads them
// from the action record.
int ActorModel::changeCursor(const RtString &target, const RtString &image, int framesAcross, int framesDown,
                             int hotSpotX, int hotSpotY) {
    return behaviour_->changeCursor(target, image, framesAcross, framesDown, hotSpotX, hotSpotY);
}
int ActorModel::createTimer(const RtString &target, const RtString &timer, int milliseconds) {
    return behaviour_->createTimer(target, timer, milliseconds);
}
int ActorModel::destroyTimer(const RtString &timer) { return behaviour_->destroyTimer(timer); }
int ActorModel::destroyActor(const RtString &name) { return behaviour_->destroyActor(name); }
// Unlike most operations, this returns the new actor's serial rather than 1 or 0. performAction
// discards it, so only a script caller sees which actor was made.
ActorSerial ActorModel::createActor(const RtString &actor, const RtString &animation, const RtString &parent,
                                    const RtString &path, int x, int y, bool absolute) {
    return behaviour_->createActor(actor, animation, parent, path, x, y, absolute);
}
// performAction chooses between playSound and playMusic by the action's byte parameter. The fourth
// argument is the pan for a sound and the priority for music.
int ActorModel::playSound(const RtString &file, int volume, int loop, int pan) {
    return behaviour_->playSound(file, volume, loop, pan);
}
int ActorModel::playMusic(const RtString &file, int volume, int loop, int priority) {
    return behaviour_->playMusic(file, volume, loop, priority);
}
int ActorModel::visibilityState(const RtString &target, int state) {
    return behaviour_->visibilityState(target, state);
}
int ActorModel::followMouse(const RtString &target, int axis) { return behaviour_->followMouse(target, axis); }
// The whole action record is passed rather than its fields, so the behaviour reads the script
// binding from the record itself.
void ActorModel::runScript(const ActionRecord &action) { behaviour_->runScript(action); }
void ActorModel::setText(const RtString &target, const RtString &text, const RtString &font, int fontParameterA,
                         int fontParameterB) {
    behaviour_->setText(target, text, font, fontParameterA, fontParameterB);
}
// When called from an action, depth arrives already divided by the scale performAction applies to
// the stored value.
int ActorModel::changeZDepth(const RtString &target, double depth) { return behaviour_->changeZDepth(target, depth); }
// eventEnable and eventDisable share one stored action kind, and the action's byte parameter
// decides which one is called.
int ActorModel::eventEnable(const RtString &target, int32_t bit) { return behaviour_->eventEnable(target, bit); }
int ActorModel::eventDisable(const RtString &target, int32_t bit) { return behaviour_->eventDisable(target, bit); }
int ActorModel::toAnteriorPosition(const RtString &target) { return behaviour_->toAnteriorPosition(target); }
int ActorModel::moveTo(const RtString &target, double x, double y, double velocity) {
    return behaviour_->moveTo(target, x, y, velocity);
}
// This works as a pair with eventActorCloneName. performAction compares that name with the
// action's sender filter and sends to the target only on a match.
int ActorModel::sendActivationEvent(const RtString &cloneName) { return behaviour_->sendActivationEvent(cloneName); }
RtString ActorModel::eventActorCloneName() { return behaviour_->eventActorCloneName(); }
int ActorModel::physicalResponse(int moveType, int massType, double massEventActor, double massCollideActor,
                                 double eventVelocityMultiplier, double collideVelocityMultiplier) {
    return behaviour_->physicalResponse(moveType, massType, massEventActor, massCollideActor, eventVelocityMultiplier,
                                        collideVelocityMultiplier);
}
// No action kind reaches this in performAction, so only scripts call it.
int ActorModel::collisionFree(const RtString &target, int x, int y) { return behaviour_->collisionFree(target, x, y); }

}  // namespace tessary
