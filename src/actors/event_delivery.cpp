/*
 * Turns each event raised on an actor into a run of its event set's action lists. Every entry
 * point first checks the target's mask bit through enabled. It then gathers the lists in the order
 * they answer, the specific key first and then the catch-all, and hands them to run. run stamps
 * each action with one fresh serial and passes it to the ActionRunner. It also counts nesting, so
 * deliveries past kMaxEventNesting are refused with one message per outermost delivery. A copy of
 * the lists is kept for each depth in actionsAtDepth_, so actions that change the set do not
 * disturb the walk in progress.
 */
#include "actors/event_delivery.h"

#include "actors/collision_pass.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tessary {

namespace {

// The marker names, made once: deliveries look them up many times a frame.
struct MarkerNames {
    RtString anyActor{kAnyActor}, allActors{kAllActors}, anyAnimation{kAnyAnimation}, anyPath{kAnyPath};
};

// A function-local static: built on first use, then shared by every delivery.
const MarkerNames &markers() {
    static const MarkerNames names;
    return names;
}

// The lists a hit by another actor runs, in order: under its name, under its clone name, then
// under "Any Actor".
std::array<const ActionList *, 3> hitLists(const ActorEventSet &set, EventKind kind, const RtString &otherName,
                                           const RtString &otherClone) {
    // Static, so the pointers returned to the caller stay valid after the call.
    static const ActionList none;
    // When no action of this kind answers a name besides Any Actor, the two name lookups are
    // skipped and empty lists stand in. The array keeps three entries, so callers always pass the
    // same shape.
    if (!set.hitsByName(kind)) return {&none, &none, &set.anyActorActions(kind)};
    return {&set.actionsFor(kind, otherName), &set.actionsFor(kind, otherClone), &set.anyActorActions(kind)};
}

}  // namespace

bool EventDelivery::run(ActorEventSet &set, std::initializer_list<const ActionList *> lists, ActorSerial eventActor,
                        ActorSerial collideActor, const Skip &skip) {
    // depth_ counts the deliveries in progress. A delivery at depth kMaxEventNesting returns false
    // and none of its actions run.
    if (depth_ >= kMaxEventNesting) {
        if (!refusedReported_)
            std::fprintf(stderr,
                         "Events nested more than %d deep (actions raising each other's events): "
                         "the innermost events are not delivered\n",
                         kMaxEventNesting);
        // Kept set until the outermost delivery ends (reset below), so one runaway chain prints
        // the message once.
        refusedReported_ = true;
        return false;
    }
    // Taken only after the depth check, so a refused delivery does not use up a serial.
    ++serial_;
    // Kept locally because nested deliveries advance serial_ during the loop; every action of this
    // delivery still gets this one value.
    int32_t serial = serial_;
    // The lists are walked as they were when the event came: actions may change the set's users.
    // Each nesting depth keeps its own copy, reused from delivery to delivery (all made at once, so
    // that a nested delivery never moves the copy an outer one is walking).
    if (actionsAtDepth_.empty()) actionsAtDepth_.resize(kMaxEventNesting);
    // depth_ is below kMaxEventNesting here, so the index is in range. The outer vector is never
    // resized again, so this reference stays valid while nested deliveries use the deeper slots.
    std::vector<ActionRecord *> &actions = actionsAtDepth_[size_t(depth_)];
    actions.clear();
    // The lists are joined in the order given. Passing the same list twice would run its actions
    // twice, which is why some callers compare their two lists first.
    for (const ActionList *list : lists) actions.insert(actions.end(), list->begin(), list->end());
    // Raised after the copy is made, so any delivery nested inside these actions fills the next
    // slot.
    ++depth_;
    for (ActionRecord *action : actions) {
        // A skipped action is left untouched, its event serial included.
        if (skip && skip(*action)) continue;
        action->setEventSerial(serial);
        runner_.execute(set, *action, eventActor, collideActor, false, false);
    }
    // Only when the outermost delivery ends can a later refusal be reported again.
    if (--depth_ == 0) refusedReported_ = false;
    return true;
}

void EventDelivery::raise(const EventTarget &target, EventKind kind) {
    // A kind with no table entry has bit 0, so enabled fails and nothing runs.
    if (!enabled(target, eventBitOf(kind))) return;
    run(*target.set, {&target.set->plainActions(kind)}, target.actor, kNoActor);
}

void EventDelivery::animationFinish(const EventTarget &target, const RtString &animation) {
    if (!enabled(target, event_bit::animationFinish)) return;
    ActorEventSet &set = *target.set;
    // The animation's own list runs before the Any Animation list.
    run(set,
        {&set.actionsFor(EventKind::animationFinish, animation),
         &set.actionsFor(EventKind::animationFinish, markers().anyAnimation)},
        target.actor, kNoActor);
}

void EventDelivery::pathFinish(const EventTarget &target, const RtString &path) {
    if (!enabled(target, event_bit::pathFinish)) return;
    ActorEventSet &set = *target.set;
    // "Any Path" itself is one list, not two.
    const ActionList &specific = set.actionsFor(EventKind::pathFinish, path);
    const ActionList &any = set.actionsFor(EventKind::pathFinish, markers().anyPath);
    if (&specific == &any)
        run(set, {&any}, target.actor, kNoActor);
    else
        run(set, {&specific, &any}, target.actor, kNoActor);
}

uint32_t EventDelivery::timer(const EventTarget &target, uint32_t serviceId) {
    if (!target.set) return 0;
    // The service id finds the entry; the entry's timer name then keys the action list.
    const TimerIdEntry *entry = target.set->timerIds.find(serviceId);
    if (!entry) return 0;
    // Copied: the timer's own actions may remove the entry.
    TimerIdEntry recorded = *entry;
    if (enabled(target, event_bit::timer))
        run(*target.set, {&target.set->actionsFor(EventKind::timer, recorded.timerName)}, target.actor, kNoActor);
    // The interval is returned even when the mask stopped the actions from running.
    return recorded.interval;
}

void EventDelivery::keyDown(const EventTarget &target, int32_t key, bool repeat) {
    if (!enabled(target, event_bit::keyDown)) return;
    ActorEventSet &set = *target.set;
    // Skips only when the key is held and the action is marked repeat-off; a first press runs
    // every action.
    Skip onlyOnPress = [repeat](const ActionRecord &a) { return repeat && a.keyRepeatOff(); };
    const ActionList &specific = set.keyActions(EventKind::keyDown, key);
    const ActionList &any = set.keyActions(EventKind::keyDown, kAnyKey);
    // For the catch-all code itself, specific and any are the same list, so it is run once.
    if (key == kAnyKey)
        run(set, {&any}, target.actor, kNoActor, onlyOnPress);
    else
        run(set, {&specific, &any}, target.actor, kNoActor, onlyOnPress);
}

void EventDelivery::keyUp(const EventTarget &target, int32_t key) {
    if (!enabled(target, event_bit::keyUp)) return;
    ActorEventSet &set = *target.set;
    const ActionList &specific = set.keyActions(EventKind::keyUp, key);
    const ActionList &any = set.keyActions(EventKind::keyUp, kAnyKey);
    // As in keyDown: the catch-all code runs its list once.
    if (key == kAnyKey)
        run(set, {&any}, target.actor, kNoActor);
    else
        run(set, {&specific, &any}, target.actor, kNoActor);
}

bool EventDelivery::mouseDown(const EventTarget &target, uint8_t button) {
    if (!enabled(target, event_bit::mouseButtonDown)) return false;
    bool drag = false;
    // This skip never skips anything; it only sees each action before it runs and latches drag
    // once any action has the drag flag. A refused delivery leaves drag false.
    Skip noteDrag = [&drag](const ActionRecord &a) {
        drag = drag || a.dragFlag();
        return false;
    };
    run(*target.set, {&target.set->buttonActions(EventKind::mouseDown, button)}, target.actor, kNoActor, noteDrag);
    return drag;
}

void EventDelivery::mouseUp(const EventTarget &target, uint8_t button) {
    if (!enabled(target, event_bit::mouseButtonUp)) return;
    run(*target.set, {&target.set->buttonActions(EventKind::mouseUp, button)}, target.actor, kNoActor);
}

// Example with expected 2: A sends and names becomes [A], with 1 ≠ 2. A sends again and names
// stays [A]. B sends, names becomes [A, B], and the count equals expected, so the names are
// cleared and All Actors runs.
void EventDelivery::activation(const EventTarget &target, const RtString &senderClone, ActivationSenders &senders) {
    if (!enabled(target, event_bit::activation)) return;
    ActorEventSet &set = *target.set;
    run(set,
        {&set.actionsFor(EventKind::activation, senderClone),
         &set.actionsFor(EventKind::activation, markers().anyActor)},
        target.actor, kNoActor);
    // A sender counts once however often it sends before the others have.
    if (std::find(senders.names.begin(), senders.names.end(), senderClone) == senders.names.end())
        senders.names.push_back(senderClone);
    // After a push the size is at least 1, so an expected of 0 never matches and All Actors never
    // runs.
    if (int32_t(senders.names.size()) != senders.expected) return;
    // Cleared before the All Actors run, so an activation raised by those actions starts a new
    // round.
    senders.names.clear();
    run(set, {&set.actionsFor(EventKind::activation, markers().allActors)}, target.actor, kNoActor);
}

void EventDelivery::collisionFinish(const EventTarget &target, ActorSerial other, const RtString &otherName,
                                    const RtString &otherClone) {
    if (!enabled(target, event_bit::collisionFinish)) return;
    ActorEventSet &set = *target.set;
    auto lists = hitLists(set, EventKind::collisionFinish, otherName, otherClone);
    run(set, {lists[0], lists[1], lists[2]}, target.actor, other);
}

bool EventDelivery::collisionTestsSide(const EventTarget &target, const RtString &otherName,
                                       const RtString &otherClone) const {
    if (!enabled(target, event_bit::collision)) return false;
    for (const ActionList *list : hitLists(*target.set, EventKind::collision, otherName, otherClone))
        for (const ActionRecord *action : *list)
            if (action->collisionSide() != 0) return true;
    return false;
}

void EventDelivery::collision(const EventTarget &target, ActorSerial other, const RtString &otherName,
                              const RtString &otherClone, double angleDegrees, bool firstContact) {
    if (!enabled(target, event_bit::collision)) return;
    ActorEventSet &set = *target.set;
    auto lists = hitLists(set, EventKind::collision, otherName, otherClone);
    Skip skip = [&](const ActionRecord &a) {
        // Repeat-off actions run only on the first contact. Every action must also accept the
        // hit's angle through collisionSideMatches.
        if (a.u8(action_field::collisionRepeatOff) != 0 && !firstContact) return true;
        return !collisionSideMatches(a.collisionSide(), angleDegrees);
    };
    run(set, {lists[0], lists[1], lists[2]}, target.actor, other, skip);
}

bool changeEventMask(int32_t &mask, int32_t bit, bool enable) {
    if (!isAcceptedEventBit(bit)) return false;
    mask = enable ? (mask | bit) : (mask & ~bit);
    return true;
}

}  // namespace tessary
