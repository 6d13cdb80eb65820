/*
 * Runs performAction over a table of action records and checks which ActorOperations call each one
 * makes. Every case starts from act(), which gives a Create-event record with a target. Fields are
 * then set by name or by raw offset. Each case is paired with the single call string it must
 * produce, or with an empty string meaning no call at all. LoggingOperations turns every override
 * into one logged string, so a whole case reduces to comparing one vector of strings.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "action_fixtures.h"
#include "actors/actor_operations.h"

namespace tessary {
namespace {

using namespace test;

// Writes each call as "name(arguments)".
class LoggingOperations : public ActorOperations {
public:
    // One entry per operation call, in call order; each case gets a fresh object, so a single
    // entry means exactly one call was made.
    std::vector<std::string> calls;
    // Returned by eventActorCloneName; the Activation Event cases compare their sender filter
    // against this value.
    RtString cloneName = RtString("Key.0");

    // Returns 1 for every call, so each int-returning override reports 1 and createActor builds
    // serial 1 from it.
    template <typename... Args>
    int log(const char *name, const Args &...args) {
        std::ostringstream out;
        out << name << "(";
        const char *separator = "";
        ((out << separator << show(args), separator = ","), ...);
        out << ")";
        calls.push_back(out.str());
        return 1;
    }
    // A non-template overload is preferred over the template for an exact RtString match, so
    // RtString arguments print their text.
    static std::string show(const RtString &s) { return s.str(); }
    template <typename T>
    static T show(const T &v) {
        return v;
    }

    int changeAnimation(const RtString &t, const RtString &a, int s) override {
        return log("changeAnimation", t, a, s);
    }
    int changeAnimationDirection(const RtString &t, int s) override { return log("direction", t, s); }
    int changePath(const RtString &t, const RtString &p, int axis) override { return log("changePath", t, p, axis); }
    int collisionState(const RtString &t, int s) override { return log("collisionState", t, s); }
    int changeTransparency(const RtString &t, double v) override { return log("transparency", t, v); }
    int changeParent(const RtString &t, const RtString &p) override { return log("changeParent", t, p); }
    int changeCursor(const RtString &t, const RtString &i, int a, int d, int x, int y) override {
        return log("changeCursor", t, i, a, d, x, y);
    }
    int createTimer(const RtString &t, const RtString &n, int ms) override { return log("createTimer", t, n, ms); }
    int destroyTimer(const RtString &n) override { return log("destroyTimer", n); }
    int destroyActor(const RtString &n) override { return log("destroyActor", n); }
    ActorSerial createActor(const RtString &a, const RtString &an, const RtString &p, const RtString &pa, int x, int y,
                            bool absolute) override {
        return ActorSerial(log("createActor", a, an, p, pa, x, y, absolute));
    }
    int playSound(const RtString &f, int v, int l, int p) override { return log("playSound", f, v, l, p); }
    int playMusic(const RtString &f, int v, int l, int p) override { return log("playMusic", f, v, l, p); }
    int visibilityState(const RtString &t, int s) override { return log("visibility", t, s); }
    int followMouse(const RtString &t, int axis) override { return log("followMouse", t, axis); }
    // Only the script name is logged, not the rest of the record.
    void runScript(const ActionRecord &a) override { log("runScript", a.text(action_field::scriptName)); }
    void setText(const RtString &t, const RtString &x, const RtString &f, int a, int b) override {
        log("setText", t, x, f, a, b);
    }
    int changeZDepth(const RtString &t, double d) override { return log("zDepth", t, d); }
    int eventEnable(const RtString &t, int32_t bit) override { return log("enable", t, bit); }
    int eventDisable(const RtString &t, int32_t bit) override { return log("disable", t, bit); }
    int toAnteriorPosition(const RtString &t) override { return log("anterior", t); }
    int moveTo(const RtString &t, double x, double y, double v) override { return log("moveTo", t, x, y, v); }
    int sendActivationEvent(const RtString &c) override { return log("activate", c); }
    // Logs nothing, so an Activation Event filter check never adds a call of its own.
    RtString eventActorCloneName() override { return cloneName; }
    int physicalResponse(int m, int mt, double a, double b, double e, double c) override {
        return log("physical", m, mt, a, b, e, c);
    }
    int collisionFree(const RtString &t, int x, int y) override { return log("free", t, x, y); }
};

// Every case defaults to a Create-event action aimed at "Ship"; some cases pass another target.
ActionRecord act(ActionKind kind, const char *target = "Ship") { return makeAction(EventKind::create, kind, target); }

struct Case {
    ActionRecord action;
    // The expected log line for this case.
    std::string call;  // empty: nothing is called
};

// `a` is reused across cases. Most cases reassign it with act(), but playSound/playMusic and
// disable/enable each change one byte of the previous record to get their second case. Since `add`
// copies the record, the earlier case is unaffected.
std::vector<Case> cases() {
    std::vector<Case> out;
    auto add = [&](ActionRecord a, std::string call) { out.push_back({a, std::move(call)}); };
    ActionRecord a = act(ActionKind::changeAnimation);
    a.setText(action_field::name, RtString("walk"));
    a.setU16(action_field::state, 8);
    add(a, "changeAnimation(Ship,walk,8)");
    a = act(ActionKind::changeAnimationDirection);
    a.setU16(action_field::state, 5);
    add(a, "direction(Ship,5)");
    a = act(ActionKind::changePath);
    a.setText(action_field::name, RtString("loop"));
    a.setU16(action_field::state, 2);
    add(a, "changePath(Ship,loop,2)");
    a = act(ActionKind::collisionState);
    // The collision state comes from the byte at offset 72, not from the state field.
    a.setU8(72, 1);
    add(a, "collisionState(Ship,1)");
    a = act(ActionKind::changeTransparency);
    a.setF64(80, 0.5);
    add(a, "transparency(Ship,0.5)");
    a = act(ActionKind::changeParent, "Event Actor");
    a.setText(action_field::name, RtString("no parent"));
    add(a, "changeParent(Event Actor,no parent)");
    a = act(ActionKind::changeCursor);
    a.setText(action_field::cursorImage, RtString("hand"));
    // The four 16-bit values at 328, 330, 332 and 334 become the four numbers after the image
    // name, in that order.
    a.setU16(328, 2), a.setU16(330, 3), a.setU16(332, 4), a.setU16(334, 5);
    add(a, "changeCursor(Ship,hand,2,3,4,5)");
    a = act(ActionKind::createTimer);
    a.setText(action_field::name, RtString("tick"));
    a.setU16(action_field::state, 250);
    add(a, "createTimer(Ship,tick,250)");
    a = act(ActionKind::destroyTimer);
    a.setText(action_field::name, RtString("tick"));
    add(a, "destroyTimer(tick)");
    // Destroy Actor takes the actor named in its parameter, not the target.
    a = act(ActionKind::destroyActor, "Event Actor");
    a.setText(action_field::name, RtString("Rock"));
    add(a, "destroyActor(Rock)");
    a = act(ActionKind::createActor);
    a.setText(action_field::name, RtString("Shot"));
    a.setText(action_field::createAnimation, RtString("fly"));
    a.setText(action_field::createParent, RtString("Event Actor"));
    a.setText(action_field::createPath, RtString("random path"));
    // x = -4 at 596, y = 9 at 600, and the absolute flag at byte 34, which is printed as 1.
    a.setI32(596, -4), a.setI32(600, 9), a.setU8(34, 1);
    add(a, "createActor(Shot,fly,Event Actor,random path,-4,9,1)");
    a = act(ActionKind::playSound);
    a.setText(action_field::soundFile, RtString("boom.wav"));
    a.setU16(330, 128), a.setU16(332, 2), a.setU16(336, 7), a.setU8(334, 3);
    add(a, "playSound(boom.wav,128,2,7)");
    // With byte 72 set to 1, the same record calls playMusic. Its last argument becomes 3, the
    // byte at 334, where playSound took 7 from offset 336.
    a.setU8(72, 1);
    add(a, "playMusic(boom.wav,128,2,3)");
    a = act(ActionKind::visibilityState);
    a.setU8(72, 2);
    add(a, "visibility(Ship,2)");
    a = act(ActionKind::followMouse);
    a.setU16(104, 3);
    add(a, "followMouse(Ship,3)");
    a = act(ActionKind::scriptEditor);
    a.setText(action_field::scriptName, RtString("jump"));
    add(a, "runScript(jump)");
    a = act(ActionKind::setText);
    a.setText(action_field::text, RtString("Score"));
    a.setText(action_field::fontName, RtString("arial"));
    a.setU16(584, 12), a.setU16(586, 1);
    add(a, "setText(Ship,Score,arial,12,1)");
    a = act(ActionKind::changeZDepth);
    // The stored integer is not passed through as is: 30000 reaches changeZDepth as 0.5.
    a.setU32(72, 30000);
    add(a, "zDepth(Ship,0.5)");
    a = act(ActionKind::eventEnable);
    a.setU32(76, 0x1000);
    // Byte 72 is still zero here, which selects disable; 0x1000 prints as 4096.
    add(a, "disable(Ship,4096)");
    a.setU8(72, 1);
    add(a, "enable(Ship,4096)");
    add(act(ActionKind::toAnteriorPosition), "anterior(Ship)");
    a = act(ActionKind::moveTo);
    a.setF64(72, 1.5), a.setF64(80, -2), a.setF64(88, 3);
    add(a, "moveTo(Ship,1.5,-2,3)");
    // An Activation Event action sends only when the event actor is the one its filter names.
    a = act(ActionKind::activationEvent, "Door.0");
    a.setText(action_field::senderFilter, RtString("Key.0"));
    add(a, "activate(Door.0)");
    a.setText(action_field::senderFilter, RtString("Key.1"));
    add(a, "");
    a = act(ActionKind::physicalResponse);
    // The doubles at 96 and 104 arrive swapped: 104 (value 5) is the fifth argument and 96 (value
    // 6) the sixth.
    a.setI32(72, 1), a.setI32(76, 2), a.setF64(80, 3), a.setF64(88, 4), a.setF64(96, 6), a.setF64(104, 5);
    add(a, "physical(1,2,3,4,5,6)");
    // These kinds make no operation call at all.
    for (ActionKind none : {ActionKind::noOp18, ActionKind::noOp21, ActionKind::noOp22, ActionKind::noOp30,
                            ActionKind::noOp31, ActionKind::destroyEventNumber, ActionKind::outOfVisionEventNumber,
                            ActionKind::activationEventNumber, ActionKind::conditionalAction})
        add(act(none), "");
    a = act(ActionKind::moveTo);
    // Writing 999 into the first 16 bits makes the moveTo record call nothing.
    a.setU16(0, 999);
    add(a, "");
    return out;
}

// Empty cases are traced by kind number, since they have no call string. Otherwise the logged list
// must equal exactly the one expected call.
TEST(PerformActionTest, EveryKindCallsItsOperationWithItsStoredParameters) {
    for (const Case &c : cases()) {
        LoggingOperations operations;
        performAction(c.action, operations);
        SCOPED_TRACE(c.call.empty() ? std::to_string(c.action.kindNumber()) : c.call);
        if (c.call.empty()) {
            EXPECT_TRUE(operations.calls.empty());
        } else {
            EXPECT_EQ(operations.calls, std::vector<std::string>{c.call});
        }
    }
}

}  // namespace
}  // namespace tessary
