/*
 * Builds constant tables that give each stored action field a name, a type, an offset and, for
 * text, a width and what it refers to. It also maps action and event kind numbers to the names
 * project files use. A caller describing one action joins three tables: the common fields, the
 * header fields of its event kind and the parameter fields of its action kind. The name lookups
 * are linear searches over small arrays and work in both directions.
 */
#include "actors/action_fields.h"

#include <cstring>
#include <iterator>

#include "actors/action_record.h"

namespace tessary {

namespace {

using T = ActionFieldType;
using R = FieldReference;
namespace f = action_field;

// Text specs take their offset and width from the TextField constants in action_record.h, so a
// table entry cannot disagree with the record's accessor about a field's bounds.
constexpr ActionFieldSpec text(const char *name, TextField field, R refers = R::none) {
    return {name, T::text, field.offset, field.width, refers};
}
// Numeric specs carry width 0 and no reference; the type alone tells how many bytes are read at
// the offset.
constexpr ActionFieldSpec number(const char *name, T type, uint16_t offset) { return {name, type, offset, 0}; }

// The frame list's width is its slot count, ten, so the slots run from 640 to 660 and end where
// the event serial begins, with the count byte at 638. Index 4, the waiting animation, is the
// entry that the Activation Event list leaves out, because its sender filter shares offset 606.
constexpr ActionFieldSpec kCommon[] = {
    text("target", f::target, R::actor),
    number("conditional", T::u8, f::conditionalMember),
    number("executionMode", T::u8, f::executionMode),
    number("clearWaitingActions", T::u8, f::clearWaitingQueue),
    text("waitAnimation", f::waitAnimation, R::animation),
    {"waitFrames", T::frameList, f::waitFrames, kMaxWaitFrames},
};
// Without the waiting animation, for Activation Event.
constexpr ActionFieldSpec kCommonWithoutAnimation[] = {kCommon[0], kCommon[1], kCommon[2], kCommon[3], kCommon[5]};

constexpr ActionFieldSpec kAnimationEvent[] = {text("animation", f::eventName, R::animation)};
constexpr ActionFieldSpec kPathEvent[] = {text("path", f::eventName, R::path)};
constexpr ActionFieldSpec kTimerEvent[] = {text("timer", f::eventName, R::timer)};
constexpr ActionFieldSpec kActorEvent[] = {text("actor", f::eventName, R::actor)};
// Collisions use the 30-byte name field so that side and repeat-off fit at 70 and 71, inside the
// header that ends at 72.
constexpr ActionFieldSpec kCollisionEvent[] = {
    text("actor", f::collisionName, R::actor),
    number("side", T::u8, f::collisionSide),
    number("repeatOff", T::u8, f::collisionRepeatOff),
};
constexpr ActionFieldSpec kKeyDownEvent[] = {number("key", T::i32, f::keyCode),
                                             number("repeatOff", T::u8, f::keyRepeatOff)};
constexpr ActionFieldSpec kKeyUpEvent[] = {number("key", T::i32, f::keyCode)};
// Header fields overlap by kind: mouse events read offsets 40 and 44, the same bytes that key
// events use for key code and repeat-off.
constexpr ActionFieldSpec kMouseDownEvent[] = {
    number("storedX", T::i32, 40),
    number("storedY", T::i32, 44),
    number("button", T::u8, f::mouseButton),
    number("drag", T::u8, f::mouseDrag),
};
constexpr ActionFieldSpec kMouseUpEvent[] = {number("storedX", T::i32, 40), number("storedY", T::i32, 44),
                                             number("button", T::u8, f::mouseButton)};

constexpr ActionFieldSpec kChangeAnimation[] = {text("animation", f::name, R::animation),
                                                number("state", T::u16, f::state)};
constexpr ActionFieldSpec kDirection[] = {number("state", T::u16, f::state)};
constexpr ActionFieldSpec kChangePath[] = {text("path", f::name, R::path), number("axis", T::u16, f::state)};
constexpr ActionFieldSpec kByteState[] = {number("state", T::u8, f::byteParameter)};
constexpr ActionFieldSpec kTransparency[] = {number("transparency", T::f64, f::transparency)};
constexpr ActionFieldSpec kChangeParent[] = {text("parent", f::name, R::actor)};
// The cursor image fills bytes 72 to 327, and the four 16-bit cursor numbers follow it from 328.
constexpr ActionFieldSpec kChangeCursor[] = {
    text("image", f::cursorImage, R::file),
    number("framesAcross", T::u16, f::cursorFramesAcross),
    number("framesDown", T::u16, f::cursorFramesDown),
    number("hotSpotX", T::u16, f::cursorHotSpotX),
    number("hotSpotY", T::u16, f::cursorHotSpotY),
};
constexpr ActionFieldSpec kCreateTimer[] = {text("timer", f::name, R::timer), number("milliseconds", T::u16, f::state)};
constexpr ActionFieldSpec kDestroyTimer[] = {text("timer", f::name, R::timer)};
constexpr ActionFieldSpec kDestroyActor[] = {text("actor", f::name, R::actor)};
// The absolute flag at 34 lies before the event header, in the byte where mouse events keep their
// drag flag.
constexpr ActionFieldSpec kCreateActor[] = {
    number("absolute", T::u8, f::absoluteOrDrag),
    text("actor", f::name, R::actor),
    text("animation", f::createAnimation, R::animation),
    text("parent", f::createParent, R::actor),
    text("path", f::createPath, R::path),
    number("x", T::i32, f::createX),
    number("y", T::i32, f::createY),
};
// The music flag takes byte 72, so the sound file starts at 73; its 256 bytes occupy 73 to 328,
// just before volume at 330.
constexpr ActionFieldSpec kPlaySound[] = {
    number("music", T::u8, f::byteParameter),    text("file", f::soundFile, R::file),
    number("volume", T::u16, f::soundVolume),    number("loop", T::u16, f::soundLoop),
    number("priority", T::u8, f::musicPriority), number("pan", T::u16, f::soundPan),
};
constexpr ActionFieldSpec kFollowMouse[] = {number("axis", T::u16, f::state)};
constexpr ActionFieldSpec kScript[] = {text("script", f::scriptName, R::script)};
// The text fills 72 to 327 and the font name the next 256 bytes, so the two font parameters land
// at 584 and 586.
constexpr ActionFieldSpec kSetText[] = {
    text("text", f::text),
    text("font", f::fontName, R::font),
    number("fontParameterA", T::u16, f::fontParameterA),
    number("fontParameterB", T::u16, f::fontParameterB),
};
constexpr ActionFieldSpec kZDepth[] = {number("depth", T::u32, f::zDepth)};
constexpr ActionFieldSpec kEventEnable[] = {number("enable", T::u8, f::byteParameter),
                                            number("event", T::u32, f::eventBitValue)};
constexpr ActionFieldSpec kMoveTo[] = {number("x", T::f64, f::moveX), number("y", T::f64, f::moveY),
                                       number("velocity", T::f64, f::moveVelocity)};
constexpr ActionFieldSpec kActivation[] = {text("senderFilter", f::senderFilter, R::actor)};
constexpr ActionFieldSpec kPhysicalResponse[] = {
    number("moveType", T::i32, f::moveType),
    number("massType", T::i32, f::massType),
    number("massEventActor", T::f64, f::massEventActor),
    number("massCollideActor", T::f64, f::massCollideActor),
    number("collideVelocityMultiplier", T::f64, f::collideVelocityMultiplier),
    number("eventVelocityMultiplier", T::f64, f::eventVelocityMultiplier),
};

struct KindName {
    uint16_t kind;
    const char *name;
};
// Kind numbers 14 to 44 in order, each with a unique name, so actionKindByName(actionKindName(n))
// gives back n for every one of them.
constexpr KindName kActionNames[] = {
    {14, "changeAnimation"},
    {15, "changeAnimationDirection"},
    {16, "changePath"},
    {17, "collisionState"},
    {18, "noOp18"},
    {19, "changeTransparency"},
    {20, "changeParent"},
    {21, "noOp21"},
    {22, "noOp22"},
    {23, "changeCursor"},
    {24, "createTimer"},
    {25, "destroyTimer"},
    {26, "destroyActor"},
    {27, "createActor"},
    {28, "playSound"},
    {29, "visibilityState"},
    {30, "noOp30"},
    {31, "noOp31"},
    {32, "followMouse"},
    {33, "scriptEditor"},
    {34, "setText"},
    {35, "conditionalAction"},
    {36, "changeZDepth"},
    {37, "eventEnable"},
    {38, "toAnteriorPosition"},
    {39, "noOp39"},
    {40, "noOp40"},
    {41, "moveTo"},
    {42, "activationEvent"},
    {43, "noOp43"},
    {44, "physicalResponse"},
};
struct EventName {
    int32_t kind;
    const char *name;
};
// Only these fourteen event numbers have names; eventKindName returns null for any other, such as
// 3, 4 or 5.
constexpr EventName kEventNames[] = {
    {0, "draw"},     {1, "animationFinish"}, {2, "pathFinish"},  {6, "create"},           {7, "collision"},
    {8, "timer"},    {9, "keyDown"},         {10, "keyUp"},      {11, "mouseDown"},       {12, "mouseUp"},
    {39, "destroy"}, {40, "outOfVision"},    {43, "activation"}, {45, "collisionFinish"},
};

}  // namespace

// Activation Event gets the list without the waiting animation, since both entries would describe
// the same bytes at 606.
std::span<const ActionFieldSpec> commonActionFields(ActionKind kind) {
    if (kind == ActionKind::activationEvent) return kCommonWithoutAnimation;
    return kCommon;
}

// Kinds without a case, including any number outside the enumeration, get an empty span.
std::span<const ActionFieldSpec> eventHeaderFields(EventKind kind) {
    switch (kind) {
    case EventKind::animationFinish: return kAnimationEvent;
    case EventKind::pathFinish: return kPathEvent;
    case EventKind::timer: return kTimerEvent;
    case EventKind::activation:
    case EventKind::collisionFinish: return kActorEvent;
    case EventKind::collision: return kCollisionEvent;
    case EventKind::keyDown: return kKeyDownEvent;
    case EventKind::keyUp: return kKeyUpEvent;
    case EventKind::mouseDown: return kMouseDownEvent;
    case EventKind::mouseUp: return kMouseUpEvent;
    default: return {};
    }
}

// Kinds with the same layout share a table: collision and visibility state read one state byte,
// and Script Editor and Conditional Action read one script name. The do-nothing kinds and To
// Anterior Position fall to the default and have no parameters.
std::span<const ActionFieldSpec> actionParameterFields(ActionKind kind) {
    switch (kind) {
    case ActionKind::changeAnimation: return kChangeAnimation;
    case ActionKind::changeAnimationDirection: return kDirection;
    case ActionKind::changePath: return kChangePath;
    case ActionKind::collisionState:
    case ActionKind::visibilityState: return kByteState;
    case ActionKind::changeTransparency: return kTransparency;
    case ActionKind::changeParent: return kChangeParent;
    case ActionKind::changeCursor: return kChangeCursor;
    case ActionKind::createTimer: return kCreateTimer;
    case ActionKind::destroyTimer: return kDestroyTimer;
    case ActionKind::destroyActor: return kDestroyActor;
    case ActionKind::createActor: return kCreateActor;
    case ActionKind::playSound: return kPlaySound;
    case ActionKind::followMouse: return kFollowMouse;
    case ActionKind::scriptEditor:
    case ActionKind::conditionalAction: return kScript;
    case ActionKind::setText: return kSetText;
    case ActionKind::changeZDepth: return kZDepth;
    case ActionKind::eventEnable: return kEventEnable;
    case ActionKind::moveTo: return kMoveTo;
    case ActionKind::activationEvent: return kActivation;
    case ActionKind::physicalResponse: return kPhysicalResponse;
    default: return {};
    }
}

// Linear search; for example, 41 gives "moveTo", while 13 or 45 give null.
const char *actionKindName(uint16_t kind) {
    for (const KindName &k : kActionNames)
        if (k.kind == kind) return k.name;
    return nullptr;
}

const char *eventKindName(int32_t kind) {
    for (const EventName &e : kEventNames)
        if (e.kind == kind) return e.name;
    return nullptr;
}

// A null name matches nothing and gives -1 after the loop. Otherwise the first exact,
// case-sensitive match wins, so "moveTo" gives 41.
int32_t actionKindByName(const char *name) {
    for (const KindName &k : kActionNames)
        if (name && std::strcmp(k.name, name) == 0) return k.kind;
    return -1;
}

// Works like actionKindByName for events: "keyDown" gives 9 and "KeyDown" gives -1.
int32_t eventKindByName(const char *name) {
    for (const EventName &e : kEventNames)
        if (name && std::strcmp(e.name, name) == 0) return e.kind;
    return -1;
}

}  // namespace tessary
