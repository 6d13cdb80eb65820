#pragma once
// What an action does: the number at offset 0 of its record. The kinds share their numbering with
// the events (event_kind.h); the numbers that are events, and a few others, do nothing when run.

#include <cstdint>

namespace tessary {

class ActionRecord;

enum class ActionKind : uint16_t {
    changeAnimation = 14,
    changeAnimationDirection = 15,
    changePath = 16,
    collisionState = 17,
    noOp18 = 18,
    changeTransparency = 19,
    changeParent = 20,
    noOp21 = 21,
    noOp22 = 22,
    changeCursor = 23,
    createTimer = 24,
    destroyTimer = 25,
    destroyActor = 26,
    createActor = 27,
    playSound = 28,  // or music, by the flag at 72
    visibilityState = 29,
    noOp30 = 30,
    noOp31 = 31,
    followMouse = 32,
    scriptEditor = 33,
    setText = 34,
    conditionalAction = 35,
    changeZDepth = 36,
    eventEnable = 37,  // or disable, by the flag at 72
    toAnteriorPosition = 38,
    destroyEventNumber = 39,
    outOfVisionEventNumber = 40,
    moveTo = 41,
    activationEvent = 42,
    activationEventNumber = 43,
    physicalResponse = 44,
};

// True for every number in the enumeration, the kinds that do nothing included.
bool isActionKind(uint16_t number);
// True for the kinds that do nothing when executed.
bool isNoOpActionKind(uint16_t number);
// "Change Animation", "Play Music", "Event Disable" ...; empty for a kind without a name.
const char *actionDisplayName(const ActionRecord &action);

}  // namespace tessary
