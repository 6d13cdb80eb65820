/*
 * Answers questions about event numbers from one table, kEvents, that ties each event kind to its
 * mask bit, key type and display text. Every lookup is a linear scan. A number that is not in the
 * table gets 0, none or an empty string. Side and button names are plain arrays indexed by the
 * stored byte.
 */
#include "actors/event_kind.h"

#include <iterator>

namespace tessary {

namespace {

struct EventInfo {
    EventKind kind;
    int32_t bit;
    EventKeyType key;
    const char *text;
};

constexpr EventInfo kEvents[] = {
    {EventKind::draw, event_bit::animation, EventKeyType::none, "Draw actor"},
    {EventKind::animationFinish, event_bit::animationFinish, EventKeyType::name, "Animation Finish"},
    {EventKind::pathFinish, event_bit::pathFinish, EventKeyType::name, "Path Finish"},
    {EventKind::create, event_bit::create, EventKeyType::none, "Create Actor"},
    {EventKind::collision, event_bit::collision, EventKeyType::name, "Collision"},
    {EventKind::timer, event_bit::timer, EventKeyType::name, "Timer"},
    {EventKind::keyDown, event_bit::keyDown, EventKeyType::keyCode, "Key Down"},
    {EventKind::keyUp, event_bit::keyUp, EventKeyType::keyCode, "Key Up"},
    {EventKind::mouseDown, event_bit::mouseButtonDown, EventKeyType::button, "Mouse Button Down"},
    {EventKind::mouseUp, event_bit::mouseButtonUp, EventKeyType::button, "Mouse Button Up"},
    {EventKind::destroy, event_bit::destroyActor, EventKeyType::none, "Destroy Actor"},
    {EventKind::outOfVision, event_bit::outOfVision, EventKeyType::none, "Out of Vision"},
    {EventKind::activation, event_bit::activation, EventKeyType::name, "Activation Event"},
    {EventKind::collisionFinish, event_bit::collisionFinish, EventKeyType::name, "Collision Finish"},
};

// Linear search over the fourteen entries; the first entry with the number wins.
const EventInfo *infoOf(int32_t number) {
    for (const EventInfo &info : kEvents)
        if (int32_t(info.kind) == number) return &info;
    return nullptr;
}

// Indexed by the collision side byte: 0 is Any Side, 6 is Left or Right Side.
constexpr const char *kSides[] = {"Any Side",   "Top Side",           "Bottom Side",       "Left Side",
                                  "Right Side", "Top or Bottom Side", "Left or Right Side"};
// Buttons count from 1: button 1 is Left and 3 is Right. Bytes 0 and 4 or above get an empty
// string.
constexpr const char *kButtons[] = {"Left", "Middle", "Right"};

}  // namespace

bool isEventKind(int32_t number) { return infoOf(number) != nullptr; }

int32_t eventBitOf(EventKind kind) {
    const EventInfo *info = infoOf(int32_t(kind));
    return info ? info->bit : 0;
}

EventKeyType eventKeyType(EventKind kind) {
    const EventInfo *info = infoOf(int32_t(kind));
    return info ? info->key : EventKeyType::none;
}

const char *eventDisplayText(int32_t number) {
    const EventInfo *info = infoOf(number);
    return info ? info->text : "";
}

// A side byte of 7 or more gets an empty string.
const char *collisionSideText(uint8_t side) { return side < std::size(kSides) ? kSides[side] : ""; }

const char *mouseButtonText(uint8_t button) {
    return button >= 1 && button <= std::size(kButtons) ? kButtons[button - 1] : "";
}

bool isAcceptedEventBit(int32_t value) {
    // all is -1, every bit set. Any other value must equal one table bit exactly, so a sum such as
    // 0x3 (both mouse bits) is refused.
    if (value == event_bit::all) return true;
    for (const EventInfo &info : kEvents)
        if (info.bit == value) return true;
    return false;
}

}  // namespace tessary
