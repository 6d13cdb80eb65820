#pragma once
// The operations that actions and scripts share (ChangeAnimation, CreateActor, PlaySound ...), as
// the action executor calls them. Each takes the actor by name (or a marker name) and returns 1 when
// done and 0 when the target is missing or a parameter is invalid; the executor ignores the result.
// The actor model implements them; performAction turns a stored action into one call.

#include <cstdint>

#include "actors/action_record.h"
#include "game/actor_registry.h"

namespace tessary {

class ActorEventSet;

class ActorOperations {
public:
    virtual ~ActorOperations() = default;
    virtual int changeAnimation(const RtString &target, const RtString &animation, int state) = 0;
    virtual int changeAnimationDirection(const RtString &target, int state) = 0;
    virtual int changePath(const RtString &target, const RtString &path, int axis) = 0;
    virtual int collisionState(const RtString &target, int state) = 0;
    virtual int changeTransparency(const RtString &target, double transparency) = 0;
    virtual int changeParent(const RtString &target, const RtString &parent) = 0;
    virtual int changeCursor(const RtString &target, const RtString &image, int framesAcross, int framesDown,
                             int hotSpotX, int hotSpotY) = 0;
    virtual int createTimer(const RtString &target, const RtString &timer, int milliseconds) = 0;
    virtual int destroyTimer(const RtString &timer) = 0;
    virtual int destroyActor(const RtString &name) = 0;
    virtual ActorSerial createActor(const RtString &actor, const RtString &animation, const RtString &parent,
                                    const RtString &path, int x, int y, bool absolute) = 0;
    // Volumes as stored in actions: 0 to 128.
    virtual int playSound(const RtString &file, int volume, int loop, int pan) = 0;
    virtual int playMusic(const RtString &file, int volume, int loop, int priority) = 0;
    virtual int visibilityState(const RtString &target, int state) = 0;
    virtual int followMouse(const RtString &target, int axis) = 0;
    // Runs the compiled script bound to a Script Editor action.
    virtual void runScript(const ActionRecord &action) = 0;
    virtual void setText(const RtString &target, const RtString &text, const RtString &font, int fontParameterA,
                         int fontParameterB) = 0;
    virtual int changeZDepth(const RtString &target, double depth) = 0;
    virtual int eventEnable(const RtString &target, int32_t bit) = 0;
    virtual int eventDisable(const RtString &target, int32_t bit) = 0;
    virtual int toAnteriorPosition(const RtString &target) = 0;
    virtual int moveTo(const RtString &target, double x, double y, double velocity) = 0;
    virtual int sendActivationEvent(const RtString &cloneName) = 0;
    // The clone name of the current event actor, which an Activation Event action's sender filter names.
    virtual RtString eventActorCloneName() = 0;
    virtual int physicalResponse(int moveType, int massType, double massEventActor, double massCollideActor,
                                 double eventVelocityMultiplier, double collideVelocityMultiplier) = 0;
    // 1 when every actor the name gives, placed at (x, y) of its parent, would touch no other actor.
    virtual int collisionFree(const RtString &target, int x, int y) = 0;
};

// Calls the operation of the action's kind with its stored parameters. Kinds that do nothing, and
// Conditional Action (which the executor runs itself), call nothing.
void performAction(const ActionRecord &action, ActorOperations &operations);

}  // namespace tessary
