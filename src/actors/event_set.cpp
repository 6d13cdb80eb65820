/*
 * Builds and queries the index of one name's actions. addAction takes ownership of each action,
 * records its place in the stored order and files a pointer in the one table its kind uses. That
 * table is a plain list, or one keyed by name, by key code or by mouse button. Each kind's name
 * table has a 64-bit filter, so most missing names are answered without a table lookup. Collision
 * and Collision Finish keep a direct pointer to their Any Actor list. Every query returns a
 * reference and falls back to one shared empty list, so callers never test for null.
 */
#include "actors/event_set.h"

#include <algorithm>
#include <cstdio>

namespace tessary {

namespace {

// The shared empty answer; references to it stay valid after any call.
const ActionList kNoActions;

// Appends to the key's list, or starts a list holding only this action. This overload takes the
// name by reference; the template below takes integer keys by value.
void appendTo(KeyedTable<RtString, ActionList> &table, const RtString &name, ActionRecord *action) {
    if (ActionList *list = table.find(name))
        list->push_back(action);
    else
        table.insert(name, ActionList{action});
}

template <typename Key>
void appendTo(KeyedTable<Key, ActionList> &table, Key key, ActionRecord *action) {
    if (ActionList *list = table.find(key))
        list->push_back(action);
    else
        table.insert(key, ActionList{action});
}

}  // namespace

ActorEventSet::ActorEventSet(RtString name) : name_(std::move(name)) {}

ActorEventSet::NameLists *ActorEventSet::nameTable(EventKind kind) {
    switch (kind) {
    case EventKind::animationFinish: return &animationFinish_;
    case EventKind::pathFinish: return &pathFinish_;
    case EventKind::timer: return &timer_;
    case EventKind::activation: return &activation_;
    case EventKind::collision: return &collision_;
    case EventKind::collisionFinish: return &collisionFinish_;
    default: return nullptr;
    }
}

const ActorEventSet::NameLists *ActorEventSet::nameTable(EventKind kind) const {
    return const_cast<ActorEventSet *>(this)->nameTable(kind);
}

ActionList *ActorEventSet::plainList(EventKind kind) {
    switch (kind) {
    case EventKind::draw: return &draw_;
    case EventKind::create: return &create_;
    case EventKind::destroy: return &destroy_;
    case EventKind::outOfVision: return &outOfVision_;
    default: return nullptr;
    }
}

ActionRecord &ActorEventSet::addAction(std::unique_ptr<ActionRecord> owned) {
    ActionRecord *action = owned.get();
    // The index in actions_, used later to restore the stored order.
    action->positionInSet = uint32_t(actions_.size());
    actions_.push_back(std::move(owned));

    EventKind kind = action->eventKind();
    // Each kind is filed in at most one table: first the plain lists, then the name tables, then
    // the key and button tables.
    if (ActionList *list = plainList(kind)) {
        list->push_back(action);
        return *action;
    }
    if (NameLists *table = nameTable(kind)) {
        // A path-finish action without a name answers every path, in the table and in the record.
        if (kind == EventKind::pathFinish && action->eventName().empty())
            action->setText(action_field::eventName, RtString(kAnyPath));
        RtString key = action->eventName();
        appendTo(*table, key, action);
        // Sets the key's filter bit so actionsFor will search for it.
        keyBits(kind) |= keyBit(key);
        if (kind == EventKind::collision || kind == EventKind::collisionFinish) {
            collisionNames_.insert(key, true);
            if (key == kAnyActor)
                (kind == EventKind::collision ? anyActorCollision_ : anyActorCollisionFinish_) = table->find(key);
            else
                (kind == EventKind::collision ? collisionByName_ : collisionFinishByName_) = true;
        }
        return *action;
    }
    switch (kind) {
    case EventKind::keyDown: appendTo(keyDown_, action->keyCode(), action); break;
    case EventKind::keyUp: appendTo(keyUp_, action->keyCode(), action); break;
    case EventKind::mouseDown:
        action->setU8(action_field::absoluteOrDrag, action->u8(action_field::mouseDrag));
        appendTo(mouseDown_, action->mouseButton(), action);
        break;
    case EventKind::mouseUp: appendTo(mouseUp_, action->mouseButton(), action); break;
    // Such actions can still be reached through actions(), but no query returns them.
    default: break;  // numbers without a table: kept in the stored order only
    }
    return *action;
}

void ActorEventSet::moveUnknownAnimationFinishToAny(const std::function<bool(const RtString &)> &hasAnimation) {
    RtString any(kAnyAnimation);
    std::vector<RtString> unknown;
    // Names are gathered before any erase, so the table is not changed while its keys are walked.
    for (const RtString &name : animationFinish_.keys())
        if (name != any && !hasAnimation(name)) unknown.push_back(name);
    if (unknown.empty()) return;
    ActionList moved;
    // Starts from the existing Any Animation list, so its actions stay, and the moved ones are
    // added after it.
    if (const ActionList *anyList = animationFinish_.find(any)) moved = *anyList;
    for (const RtString &name : unknown) {
        for (ActionRecord *action : *animationFinish_.find(name)) {
            // Zeroes the whole name field up to the main parameters before the new name is
            // written, so no bytes of a longer old name are left behind.
            std::fill(action->bytes.begin() + action_field::eventName.offset,
                      action->bytes.begin() + action_field::mainParameters, uint8_t(0));
            action->setText(action_field::eventName, any);
            moved.push_back(action);
        }
        animationFinish_.erase(name);
    }
    // The list keeps the stored order.
    std::sort(moved.begin(), moved.end(),
              [](const ActionRecord *a, const ActionRecord *b) { return a->positionInSet < b->positionInSet; });
    animationFinish_.insert(any, std::move(moved));
    // Set in case the table had no Any Animation key before.
    keyBits(EventKind::animationFinish) |= keyBit(any);
}

const ActionList &ActorEventSet::listIn(const NameLists &table, const RtString &name) {
    const ActionList *list = table.find(name);
    return list ? *list : kNoActions;
}

const ActionList &ActorEventSet::actionsFor(EventKind kind, const RtString &name) const {
    if (const NameLists *table = nameTable(kind))
        return keyBits(kind) & keyBit(name) ? listIn(*table, name) : kNoActions;
    // Kinds without a name table ignore the name and fall back to their plain list, or to the
    // empty list.
    return plainActions(kind);
}

const ActionList &ActorEventSet::anyActorActions(EventKind kind) const {
    const ActionList *list = kind == EventKind::collision         ? anyActorCollision_
                             : kind == EventKind::collisionFinish ? anyActorCollisionFinish_
                                                                  : nullptr;
    return list ? *list : kNoActions;
}

const ActionList &ActorEventSet::keyActions(EventKind kind, int32_t key) const {
    const KeyedTable<int32_t, ActionList> *table = kind == EventKind::keyDown ? &keyDown_
                                                   : kind == EventKind::keyUp ? &keyUp_
                                                                              : nullptr;
    const ActionList *list = table ? table->find(key) : nullptr;
    return list ? *list : kNoActions;
}

const ActionList &ActorEventSet::buttonActions(EventKind kind, uint8_t button) const {
    const KeyedTable<uint8_t, ActionList> *table = kind == EventKind::mouseDown ? &mouseDown_
                                                   : kind == EventKind::mouseUp ? &mouseUp_
                                                                                : nullptr;
    const ActionList *list = table ? table->find(button) : nullptr;
    return list ? *list : kNoActions;
}

const ActionList &ActorEventSet::plainActions(EventKind kind) const {
    // plainList only returns the address of a member and changes nothing, so the const version
    // reuses it.
    const ActionList *list = const_cast<ActorEventSet *>(this)->plainList(kind);
    return list ? *list : kNoActions;
}

RtString timerKey(const RtString &timerName, uint32_t actorSerial) {
    char digits[16];
    // %012X pads to twelve digits and a 32-bit serial needs at most eight, so the first four are
    // always 0: serial 255 gives the name followed by 0000000000FF. Thirteen characters fit the
    // buffer.
    std::snprintf(digits, sizeof digits, "%012X", actorSerial);
    return timerName + digits;
}

}  // namespace tessary
