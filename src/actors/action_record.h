#pragma once
// One action as stored: 664 bytes, little-endian, held exactly as the file has them. The fields are
// read and written by offset; every text field is bounded by its own width, so a name without its
// terminating zero never runs into the next field.

#include <array>
#include <cstdint>

#include "actors/action_kind.h"
#include "actors/event_kind.h"
#include "data/rt_string.h"

namespace tessary {

constexpr uint32_t kActionRecordSize = 664;
constexpr uint8_t kMaxWaitFrames = 10;

// A zero-terminated text inside the record.
struct TextField {
    uint16_t offset;
    uint16_t width;
};

// Offsets of the record. The parameters at 72 and later mean different things for different kinds.
namespace action_field {
constexpr uint16_t kind = 0;
constexpr TextField target{2, 32};
constexpr uint16_t absoluteOrDrag = 34;
constexpr uint16_t conditionalMember = 35;

// The event header.
constexpr uint16_t eventKind = 36;
constexpr TextField eventName{40, 32};
constexpr TextField collisionName{40, 30};
constexpr uint16_t keyCode = 40;
constexpr uint16_t keyRepeatOff = 44;
constexpr uint16_t mouseButton = 48;
constexpr uint16_t mouseDrag = 49;
constexpr uint16_t collisionSide = 70;
constexpr uint16_t collisionRepeatOff = 71;

// Parameters.
constexpr uint16_t mainParameters = 72;  // the end of the event header
constexpr TextField name{72, 32};        // animation, path, parent, timer, actor to destroy or create
constexpr uint16_t state = 104;          // animation state, path axis, follow axis, timer milliseconds
constexpr uint16_t byteParameter = 72;   // collision and visibility state, music and enable flags
constexpr uint16_t transparency = 80;
constexpr TextField cursorImage{72, 256};
constexpr uint16_t cursorFramesAcross = 328;
constexpr uint16_t cursorFramesDown = 330;
constexpr uint16_t cursorHotSpotX = 332;
constexpr uint16_t cursorHotSpotY = 334;
constexpr TextField createAnimation{104, 32};
constexpr TextField createParent{136, 32};
constexpr TextField createPath{168, 32};
constexpr uint16_t createX = 596;
constexpr uint16_t createY = 600;
constexpr TextField soundFile{73, 256};
constexpr uint16_t soundVolume = 330;
constexpr uint16_t soundLoop = 332;
constexpr uint16_t musicPriority = 334;
constexpr uint16_t soundPan = 336;
constexpr TextField scriptName{72, 256};
constexpr TextField text{72, 256};
constexpr TextField fontName{328, 256};
constexpr uint16_t fontParameterA = 584;
constexpr uint16_t fontParameterB = 586;
constexpr uint16_t zDepth = 72;
constexpr uint16_t eventBitValue = 76;
constexpr uint16_t moveX = 72;
constexpr uint16_t moveY = 80;
constexpr uint16_t moveVelocity = 88;
constexpr uint16_t moveType = 72;
constexpr uint16_t massType = 76;
constexpr uint16_t massEventActor = 80;
constexpr uint16_t massCollideActor = 88;
constexpr uint16_t collideVelocityMultiplier = 96;
constexpr uint16_t eventVelocityMultiplier = 104;

// Waiting actions and the run-time serial.
constexpr uint16_t executionMode = 604;
constexpr uint16_t clearWaitingQueue = 605;
constexpr TextField waitAnimation{606, 32};
constexpr TextField senderFilter{606, 32};
constexpr uint16_t waitFrameCount = 638;
constexpr uint16_t waitFrames = 640;
constexpr uint16_t eventSerial = 660;
}  // namespace action_field

class ActionRecord {
public:
    std::array<uint8_t, kActionRecordSize> bytes{};

    uint8_t u8(uint16_t offset) const { return bytes[offset]; }
    uint16_t u16(uint16_t offset) const;
    uint32_t u32(uint16_t offset) const;
    int32_t i32(uint16_t offset) const { return int32_t(u32(offset)); }
    double f64(uint16_t offset) const;
    // The text up to its zero or the end of its field.
    RtString text(TextField field) const;

    void setU8(uint16_t offset, uint8_t value) { bytes[offset] = value; }
    void setU16(uint16_t offset, uint16_t value);
    void setU32(uint16_t offset, uint32_t value);
    void setI32(uint16_t offset, int32_t value) { setU32(offset, uint32_t(value)); }
    void setF64(uint16_t offset, double value);
    // Clears the field, then stores as much of `value` as leaves room for the zero.
    void setText(TextField field, const RtString &value);

    uint16_t kindNumber() const { return u16(action_field::kind); }
    ActionKind kind() const { return ActionKind(kindNumber()); }
    void setKind(ActionKind kind) { setU16(action_field::kind, uint16_t(kind)); }
    // The name of the actor the action acts on. Nearly every action names a role ("Event Actor",
    // "Collide Actor", ...): those come from shared constants; another name is built into `built`.
    const RtString &target(RtString &built) const;
    bool conditionalMember() const { return u8(action_field::conditionalMember) == 1; }

    int32_t eventNumber() const { return i32(action_field::eventKind); }
    EventKind eventKind() const { return EventKind(eventNumber()); }
    void setEventKind(EventKind kind) { setI32(action_field::eventKind, int32_t(kind)); }
    // The name an event of this kind is keyed by (collisions have a shorter field).
    RtString eventName() const;
    int32_t keyCode() const { return i32(action_field::keyCode); }
    bool keyRepeatOff() const { return u8(action_field::keyRepeatOff) == 1; }
    uint8_t mouseButton() const { return u8(action_field::mouseButton); }
    bool dragFlag() const { return u8(action_field::absoluteOrDrag) != 0; }
    uint8_t collisionSide() const { return u8(action_field::collisionSide); }
    bool collisionRepeatOff() const { return u8(action_field::collisionRepeatOff) == 1; }

    bool waitsForFrames() const { return u8(action_field::executionMode) == 1; }
    bool clearsWaitingQueue() const { return u8(action_field::clearWaitingQueue) == 1; }
    // At most ten, whatever the byte says.
    uint8_t waitFrameCount() const;
    uint16_t waitFrame(uint8_t index) const;

    int32_t eventSerial() const { return i32(action_field::eventSerial); }
    void setEventSerial(int32_t serial) { setI32(action_field::eventSerial, serial); }

    // Set when the action is indexed: its place in its event set's stored order.
    uint32_t positionInSet = 0;
};

}  // namespace tessary
