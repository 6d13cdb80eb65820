/*
 * Turns one stored action record into a single call on an ActorOperations implementation.
 * performAction builds the target name once and switches on the action kind. It reads each
 * parameter with the typed accessor for its field and drops whatever the call returns. A few kinds
 * choose between two operations by a byte flag, and Activation Event sends only when the event
 * actor's clone name matches the stored sender filter.
 */
#include "actors/actor_operations.h"

namespace tessary {

namespace {

namespace f = action_field;

// Depths are stored scaled so that they fit a whole number.
constexpr double kDepthScale = 60000.0;

}  // namespace

void performAction(const ActionRecord &a, ActorOperations &op) {
    // target may refer into built, so built must stay alive for every use of target in the switch
    // below.
    RtString built;
    const RtString &target = a.target(built);
    switch (a.kind()) {
    case ActionKind::changeAnimation: op.changeAnimation(target, a.text(f::name), a.u16(f::state)); break;
    case ActionKind::changeAnimationDirection: op.changeAnimationDirection(target, a.u16(f::state)); break;
    case ActionKind::changePath: op.changePath(target, a.text(f::name), a.u16(f::state)); break;
    case ActionKind::collisionState: op.collisionState(target, a.u8(f::byteParameter)); break;
    case ActionKind::changeTransparency: op.changeTransparency(target, a.f64(f::transparency)); break;
    case ActionKind::changeParent: op.changeParent(target, a.text(f::name)); break;
    case ActionKind::changeCursor:
        op.changeCursor(target, a.text(f::cursorImage), a.u16(f::cursorFramesAcross), a.u16(f::cursorFramesDown),
                        a.u16(f::cursorHotSpotX), a.u16(f::cursorHotSpotY));
        break;
    case ActionKind::createTimer: op.createTimer(target, a.text(f::name), a.u16(f::state)); break;
    case ActionKind::destroyTimer: op.destroyTimer(a.text(f::name)); break;
    // The actor named in the parameter, whatever the target field says.
    case ActionKind::destroyActor: op.destroyActor(a.text(f::name)); break;
    // Creation ignores the target field. x and y are read as signed 32-bit values, and absolute is
    // true only when the stored byte is exactly 1, so a value of 2 counts as false.
    case ActionKind::createActor:
        op.createActor(a.text(f::name), a.text(f::createAnimation), a.text(f::createParent), a.text(f::createPath),
                       a.i32(f::createX), a.i32(f::createY), a.u8(f::absoluteOrDrag) == 1);
        break;
    case ActionKind::playSound:
        // A nonzero byte parameter selects music, whose fourth argument is the priority byte. Zero
        // selects a sound, whose fourth argument is its 16-bit pan.
        if (a.u8(f::byteParameter) != 0)
            op.playMusic(a.text(f::soundFile), a.u16(f::soundVolume), a.u16(f::soundLoop), a.u8(f::musicPriority));
        else
            op.playSound(a.text(f::soundFile), a.u16(f::soundVolume), a.u16(f::soundLoop), a.u16(f::soundPan));
        break;
    case ActionKind::visibilityState: op.visibilityState(target, a.u8(f::byteParameter)); break;
    case ActionKind::followMouse: op.followMouse(target, a.u16(f::state)); break;
    case ActionKind::scriptEditor: op.runScript(a); break;
    case ActionKind::setText:
        op.setText(target, a.text(f::text), a.text(f::fontName), a.u16(f::fontParameterA), a.u16(f::fontParameterB));
        break;
    // The unsigned stored value is divided in double precision, so 15000 gives 0.25.
    case ActionKind::changeZDepth: op.changeZDepth(target, a.u32(f::zDepth) / kDepthScale); break;
    case ActionKind::eventEnable:
        // One kind covers both operations: nonzero enables the stored bit value and zero disables
        // it.
        if (a.u8(f::byteParameter) != 0)
            op.eventEnable(target, a.i32(f::eventBitValue));
        else
            op.eventDisable(target, a.i32(f::eventBitValue));
        break;
    case ActionKind::toAnteriorPosition: op.toAnteriorPosition(target); break;
    case ActionKind::moveTo: op.moveTo(target, a.f64(f::moveX), a.f64(f::moveY), a.f64(f::moveVelocity)); break;
    case ActionKind::activationEvent:
        // The name comparison comes first, and on a mismatch no operation is called at all.
        if (op.eventActorCloneName() == a.text(f::senderFilter)) op.sendActivationEvent(target);
        break;
    case ActionKind::physicalResponse:
        op.physicalResponse(a.i32(f::moveType), a.i32(f::massType), a.f64(f::massEventActor),
                            a.f64(f::massCollideActor), a.f64(f::eventVelocityMultiplier),
                            a.f64(f::collideVelocityMultiplier));
        break;
    default: break;  // the kinds that do nothing, and numbers that are no kind
    }
}

}  // namespace tessary
