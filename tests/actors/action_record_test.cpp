/*
 * Tests ActionRecord's byte-level access: numbers stored little-endian at fixed offsets, text
 * fields bounded by their width and the event kind, and the frame count clamped to the ten slots.
 * Shared role names are checked against built target names. Further tests check the display names
 * of action kinds and, for event kinds, their bits, key types, texts and side and button texts.
 * Records come from the shared fixtures in action_fixtures.h or are filled byte by byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "action_fixtures.h"
#include "actors/action_record.h"
#include "actors/event_kind.h"

namespace tessary {
namespace {

using namespace test;

// Writes three types at known offsets and checks the raw bytes. 0x1B is kind 27, Create Actor. -2
// as int32 is FE FF FF FF at bytes 596 to 599.
TEST(ActionRecordTest, NumbersAreLittleEndianAtTheirOffsets) {
    ActionRecord a;
    a.setU16(action_field::kind, 0x1B);
    a.setI32(action_field::createX, -2);
    a.setF64(action_field::transparency, 0.25);
    EXPECT_EQ(a.bytes[0], 0x1B);
    EXPECT_EQ(a.bytes[1], 0);
    EXPECT_EQ(a.kind(), ActionKind::createActor);
    EXPECT_EQ(a.bytes[596], 0xFE);
    EXPECT_EQ(a.bytes[599], 0xFF);
    EXPECT_EQ(a.i32(action_field::createX), -2);
    EXPECT_EQ(a.f64(action_field::transparency), 0.25);
    double stored;
    // Copying the raw 8 bytes at offset 80 shows that the double is stored as-is in native form.
    std::memcpy(&stored, a.bytes.data() + 80, 8);
    EXPECT_EQ(stored, 0.25);
}

TEST(ActionRecordTest, TextWithoutTerminatorStopsAtTheEndOfItsField) {
    ActionRecord a;
    // The target fills its 32 bytes and the byte after it is set: the text must not run into it.
    std::memset(a.bytes.data() + 2, 'x', 32);
    // absoluteOrDrag is the byte right after the target, so 'Z' would show up if the read ran on.
    a.setU8(action_field::absoluteOrDrag, 'Z');
    RtString built;
    EXPECT_EQ(a.target(built).length(), 32);
    EXPECT_EQ(a.target(built).find('Z'), RtString::npos);

    // A collision name is 30 bytes: side and repeat-off bytes follow it.
    a.setEventKind(EventKind::collision);
    std::memset(a.bytes.data() + 40, 'c', 32);
    EXPECT_EQ(a.eventName().length(), 30);
    a.setEventKind(EventKind::timer);
    EXPECT_EQ(a.eventName().length(), 32);

    // The last text field of the record ends inside it.
    std::memset(a.bytes.data() + 606, 's', 32);
    EXPECT_EQ(a.text(action_field::senderFilter).length(), 32);
}

// Role names come shared, every other target is built; both read the same as the stored text.
TEST(ActionRecordTest, TargetRolesAreSharedAndOtherNamesBuilt) {
    const struct {
        const char *stored;
        bool shared;
    } cases[] = {{"Event Actor", true},   {"Collide Actor", true}, {"Parent Actor", true},
                 {"Creator Actor", true}, {"Event Actor2", false}, {"Event Acto", false},
                 {"event actor", false},  {"Rock", false},         {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ActionRecord a;
        a.setText(action_field::target, RtString(c.stored));
        RtString built;
        const RtString &target = a.target(built);
        EXPECT_EQ(target, RtString(c.stored));
        EXPECT_EQ(std::string(target.c_str()), std::string(c.stored));
        // The returned reference is the caller's built string exactly when the name is not a
        // shared role.
        EXPECT_EQ(&target == &built, !c.shared);
    }
}

TEST(ActionRecordTest, SetTextKeepsRoomForTheTerminatorAndClearsTheRest) {
    ActionRecord a;
    // Filling the name field with junk first shows that setText clears the bytes past the new
    // text.
    std::memset(a.bytes.data() + 72, 'q', 32);
    a.setText(action_field::name, RtString("Ship"));
    EXPECT_EQ(a.text(action_field::name), RtString("Ship"));
    // "Ship" takes bytes 72 to 75, so its terminator is at 76.
    EXPECT_EQ(a.bytes[72 + 4], 0);
    EXPECT_EQ(a.bytes[72 + 31], 0);

    // 40 characters are cut to 31, leaving byte 103, the field's last, as the terminator.
    a.setText(action_field::name, RtString(std::string(40, 'n')));
    EXPECT_EQ(a.text(action_field::name).length(), 31);
    EXPECT_EQ(a.bytes[72 + 31], 0);
    EXPECT_EQ(a.bytes[104], 0);  // the state field after it is untouched
}

TEST(ActionRecordTest, FrameCountIsAtMostTen) {
    ActionRecord a;
    // Ten frame slots of two bytes each at 640 to 659, holding 1 to 10.
    for (int i = 0; i < 10; ++i) a.setU16(uint16_t(640 + 2 * i), uint16_t(i + 1));
    a.setU8(action_field::waitFrameCount, 3);
    EXPECT_EQ(a.waitFrameCount(), 3);
    EXPECT_EQ(a.waitFrame(2), 3);
    // Slots past the stored count read 0 even though they hold data.
    EXPECT_EQ(a.waitFrame(3), 0);  // beyond the count
    // A count of 200 is clamped to the 10 slots.
    a.setU8(action_field::waitFrameCount, 200);
    EXPECT_EQ(a.waitFrameCount(), 10);
    EXPECT_EQ(a.waitFrame(9), 10);
    // Index 10 would be bytes 660 and 661, the event serial.
    EXPECT_EQ(a.waitFrame(10), 0);  // never read past the ten frame slots into the serial
}

TEST(ActionRecordTest, EventHeaderFields) {
    ActionRecord key = keyEvent(EventKind::keyDown, kAnyKey, true);
    EXPECT_EQ(key.eventKind(), EventKind::keyDown);
    // kAnyKey is stored as 416 in the key code field.
    EXPECT_EQ(key.keyCode(), 416);
    EXPECT_TRUE(key.keyRepeatOff());
    ActionRecord mouse = mouseEvent(EventKind::mouseDown, 3, 1);
    EXPECT_EQ(mouse.mouseButton(), 3);
    // The drag value 1 given to mouseEvent sits at byte 49.
    EXPECT_EQ(mouse.u8(49), 1);
    ActionRecord hit = namedEvent(EventKind::collision, "Rock");
    hit.setU8(action_field::collisionSide, 4);
    hit.setU8(action_field::collisionRepeatOff, 1);
    EXPECT_EQ(hit.eventName(), RtString("Rock"));
    EXPECT_EQ(hit.collisionSide(), 4);
    EXPECT_TRUE(hit.collisionRepeatOff());
    hit.setEventSerial(77);
    // The serial is an int32 at 660, the bytes the field test keeps free for it.
    EXPECT_EQ(hit.i32(660), 77);
}

TEST(ActionKindTest, DisplayNamesOfEveryKind) {
    struct Case {
        uint16_t kind;
        uint8_t flag;
        const char *name;
    };
    const Case cases[] = {
        {14, 0, "Change Animation"},
        {15, 0, "Change Animation Direction"},
        {16, 0, "Change Path"},
        {17, 0, "Collision State"},
        {18, 0, ""},
        {19, 0, "Change Transparency"},
        {20, 0, "Change Parent"},
        {21, 0, ""},
        {22, 0, ""},
        {23, 0, "Change Cursor"},
        {24, 0, "Create Timer"},
        {25, 0, "Destroy Timer"},
        {26, 0, "Destroy Actor"},
        {27, 0, "Create Actor"},
        {28, 0, "Play Sound"},
        {28, 1, "Play Music"},
        {29, 0, "Visibility State"},
        {30, 0, ""},
        {31, 0, ""},
        {32, 0, "Follow Mouse"},
        {33, 0, "Script Editor"},
        {34, 0, "Set Text"},
        {35, 0, "Conditional Action"},
        {36, 0, "Change Z Depth"},
        {37, 0, "Event Disable"},
        {37, 5, "Event Enable"},
        {38, 0, "To Anterior Position"},
        {39, 0, ""},
        {40, 0, ""},
        {41, 0, "Move To"},
        {42, 0, "Activation Event"},
        {43, 0, ""},
        {44, 0, "Physical Response"},
        {0, 0, ""},
        {13, 0, ""},
        {45, 0, ""},
        {0xFFFF, 0, ""},
    };
    for (const Case &c : cases) {
        ActionRecord a;
        a.setU16(0, c.kind);
        // Byte 72 picks a variant within some kinds: 28 with 1 is Play Music, and 37 with 5 is
        // Event Enable.
        a.setU8(72, c.flag);
        EXPECT_STREQ(actionDisplayName(a), c.name) << "kind " << c.kind;
    }
    // The kinds with empty display names above are exactly these no-op kinds.
    for (uint16_t kind : {18, 21, 22, 30, 31, 39, 40, 43}) EXPECT_TRUE(isNoOpActionKind(kind)) << kind;
    for (uint16_t kind : {14, 28, 33, 37, 44}) EXPECT_FALSE(isNoOpActionKind(kind)) << kind;
    EXPECT_FALSE(isActionKind(13));
    EXPECT_FALSE(isActionKind(45));
}

TEST(EventKindTest, BitsKeysAndTexts) {
    struct Case {
        EventKind kind;
        int32_t bit;
        EventKeyType key;
        const char *text;
    };
    const Case cases[] = {
        {EventKind::draw, 0x8, EventKeyType::none, "Draw actor"},
        {EventKind::animationFinish, 0x10, EventKeyType::name, "Animation Finish"},
        {EventKind::pathFinish, 0x20, EventKeyType::name, "Path Finish"},
        {EventKind::create, 0x2000, EventKeyType::none, "Create Actor"},
        {EventKind::collision, 0x1000, EventKeyType::name, "Collision"},
        {EventKind::timer, 0x400, EventKeyType::name, "Timer"},
        {EventKind::keyDown, 0x100, EventKeyType::keyCode, "Key Down"},
        {EventKind::keyUp, 0x200, EventKeyType::keyCode, "Key Up"},
        {EventKind::mouseDown, 0x1, EventKeyType::button, "Mouse Button Down"},
        {EventKind::mouseUp, 0x2, EventKeyType::button, "Mouse Button Up"},
        {EventKind::destroy, 0x4000, EventKeyType::none, "Destroy Actor"},
        {EventKind::outOfVision, 0x8000, EventKeyType::none, "Out of Vision"},
        {EventKind::activation, 0x10000, EventKeyType::name, "Activation Event"},
        {EventKind::collisionFinish, 0x20000, EventKeyType::name, "Collision Finish"},
    };
    // Each event kind has a single bit, and that bit alone is accepted for enable and disable.
    for (const Case &c : cases) {
        EXPECT_EQ(eventBitOf(c.kind), c.bit) << c.text;
        EXPECT_EQ(eventKeyType(c.kind), c.key) << c.text;
        EXPECT_STREQ(eventDisplayText(int32_t(c.kind)), c.text);
        EXPECT_TRUE(isAcceptedEventBit(c.bit)) << c.text;
    }
    // Numbers whose headers are kept but that never fire.
    for (int32_t number : {3, 4, 5, 13}) {
        EXPECT_FALSE(isEventKind(number));
        EXPECT_STREQ(eventDisplayText(number), "");
    }
}

TEST(EventKindTest, EnableAndDisableTakeOneEventBitOrAll) {
    // -1 stands for all events at once.
    EXPECT_TRUE(isAcceptedEventBit(-1));
    // Refused values are zero, bits no event kind uses, two event bits together such as 0x1001,
    // and larger numbers.
    for (int32_t refused : {0, 3, 4, 0x40, 0x80, 0x800, 0x1001, 0x40000, 0x7FFFFFFF})
        EXPECT_FALSE(isAcceptedEventBit(refused)) << refused;
}

TEST(EventKindTest, SideAndButtonTexts) {
    EXPECT_STREQ(collisionSideText(0), "Any Side");
    EXPECT_STREQ(collisionSideText(5), "Top or Bottom Side");
    EXPECT_STREQ(collisionSideText(6), "Left or Right Side");
    // Side 7 is past the last side text, so it gives the empty string.
    EXPECT_STREQ(collisionSideText(7), "");
    EXPECT_STREQ(mouseButtonText(1), "Left");
    EXPECT_STREQ(mouseButtonText(3), "Right");
    // Button 0 and button 4 fall outside the known buttons and give the empty string.
    EXPECT_STREQ(mouseButtonText(0), "");
    EXPECT_STREQ(mouseButtonText(4), "");
}

}  // namespace
}  // namespace tessary
