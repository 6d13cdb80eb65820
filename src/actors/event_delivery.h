#pragma once
// Delivering events to an actor's event set: each entry point checks the actor's event mask, picks
// the lists of the event ("specific, then any" where an event has both), and runs them in order
// with one new event serial. Deliveries nest (actions raise events); past a fixed depth a delivery
// is refused with a message instead of overflowing the stack.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "actors/event_set.h"
#include "game/actor_registry.h"

namespace tessary {

constexpr int kMaxEventNesting = 256;

// Runs one action; the executor (action_executor.h) is the real one.
class ActionRunner {
public:
    virtual ~ActionRunner() = default;
    virtual void execute(ActorEventSet &set, ActionRecord &action, ActorSerial eventActor, ActorSerial collideActor,
                         bool forced, bool fromQueue) = 0;
};

// The actor an event is raised on: its event set (null: none) and its event mask.
struct EventTarget {
    ActorEventSet *set = nullptr;
    ActorSerial actor = kNoActor;
    int32_t mask = -1;
};

// What an actor remembers of the activation events it received, for "All Actors".
struct ActivationSenders {
    std::vector<RtString> names;
    int32_t expected = 0;
};

class EventDelivery {
public:
    explicit EventDelivery(ActionRunner &runner) : runner_(runner) {}

    // The serial of the latest delivery.
    int32_t eventSerial() const { return serial_; }
    int depth() const { return depth_; }

    // Draw, create, destroy and out of vision: one list each.
    void raise(const EventTarget &target, EventKind kind);
    void animationFinish(const EventTarget &target, const RtString &animation);
    void pathFinish(const EventTarget &target, const RtString &path);
    // The interval recorded for the timer, 0 when it is gone; a masked timer still answers.
    uint32_t timer(const EventTarget &target, uint32_t serviceId);
    // A held key (`repeat`) skips the actions that fire only when the key goes down.
    void keyDown(const EventTarget &target, int32_t key, bool repeat);
    void keyUp(const EventTarget &target, int32_t key);
    // True when an action that ran lets the mouse drag the actor.
    bool mouseDown(const EventTarget &target, uint8_t button);
    void mouseUp(const EventTarget &target, uint8_t button);
    void activation(const EventTarget &target, const RtString &senderClone, ActivationSenders &senders);
    void collisionFinish(const EventTarget &target, ActorSerial other, const RtString &otherName,
                         const RtString &otherClone);
    // Whether one of the Collision actions a hit by `other` would run accepts only some sides.
    bool collisionTestsSide(const EventTarget &target, const RtString &otherName, const RtString &otherClone) const;
    // Runs the Collision actions whose side accepts `angleDegrees`; repeat-off ones only on a first contact.
    void collision(const EventTarget &target, ActorSerial other, const RtString &otherName, const RtString &otherClone,
                   double angleDegrees, bool firstContact);

    using Skip = std::function<bool(const ActionRecord &)>;
    // Runs the lists in order under one new serial. False when refused for nesting too deep.
    bool run(ActorEventSet &set, std::initializer_list<const ActionList *> lists, ActorSerial eventActor,
             ActorSerial collideActor, const Skip &skip = {});

private:
    static bool enabled(const EventTarget &target, int32_t bit) { return target.set && (target.mask & bit) != 0; }

    ActionRunner &runner_;
    int32_t serial_ = 0;
    int depth_ = 0;
    bool refusedReported_ = false;
    std::vector<std::vector<ActionRecord *>> actionsAtDepth_;
};

// EventEnable and EventDisable on a mask: exactly one event's bit, or all of them. False, with the
// mask unchanged, for any other value.
[[nodiscard]] bool changeEventMask(int32_t &mask, int32_t bit, bool enable);

}  // namespace tessary
