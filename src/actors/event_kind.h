#pragma once
// The events an actor can receive: the number an action stores in its event header, the bit that
// enables the event in an actor's event mask, and what keys the event's actions in the event set.
// Events and actions share one numbering; the action kinds are in action_kind.h.

#include <cstdint>

namespace tessary {

enum class EventKind : int32_t {
    draw = 0,
    animationFinish = 1,
    pathFinish = 2,
    create = 6,
    collision = 7,
    timer = 8,
    keyDown = 9,
    keyUp = 10,
    mouseDown = 11,
    mouseUp = 12,
    destroy = 39,
    outOfVision = 40,
    activation = 43,
    collisionFinish = 45,
};

// The event-mask bits, with the values scripts see as EVENT... constants.
namespace event_bit {
constexpr int32_t mouseButtonDown = 0x1;
constexpr int32_t mouseButtonUp = 0x2;
constexpr int32_t animation = 0x8;
constexpr int32_t animationFinish = 0x10;
constexpr int32_t pathFinish = 0x20;
constexpr int32_t keyDown = 0x100;
constexpr int32_t keyUp = 0x200;
constexpr int32_t timer = 0x400;
constexpr int32_t collision = 0x1000;
constexpr int32_t create = 0x2000;
constexpr int32_t destroyActor = 0x4000;
constexpr int32_t outOfVision = 0x8000;
constexpr int32_t activation = 0x10000;
constexpr int32_t collisionFinish = 0x20000;
constexpr int32_t all = -1;
}  // namespace event_bit

// How an event's actions are keyed in the event set.
enum class EventKeyType {
    none,     // one list
    name,     // a name at offset 40 of the action
    keyCode,  // a 32-bit key code at offset 40
    button,   // a mouse button byte at offset 48
};

// The key code that stands for every key.
constexpr int32_t kAnyKey = 416;
// The keys that stand for every animation, path, other actor, and for every expected sender.
constexpr const char *kAnyAnimation = "Any Animation";
constexpr const char *kAnyPath = "Any Path";
constexpr const char *kAnyActor = "Any Actor";
constexpr const char *kAllActors = "All Actors";

// True for the numbers that name an event with a table (the enumerators above).
bool isEventKind(int32_t number);
// The mask bit of an event; 0 for a number that is no event.
int32_t eventBitOf(EventKind kind);
EventKeyType eventKeyType(EventKind kind);
// "Draw actor", "Key Down" ...; empty for a number that is no event.
const char *eventDisplayText(int32_t number);
// "Any Side", "Top Side" ... for a collision side byte; empty for an unknown side.
const char *collisionSideText(uint8_t side);
// "Left", "Middle", "Right" for a mouse button; empty for another byte.
const char *mouseButtonText(uint8_t button);

// EventEnable and EventDisable take exactly one event's bit, or every bit at once.
bool isAcceptedEventBit(int32_t value);

}  // namespace tessary
