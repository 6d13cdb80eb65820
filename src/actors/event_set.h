#pragma once
// The behaviour of one actor name: every action of the name in stored order, indexed by the event
// (and the event's key) it answers, plus the tables of the timers running for actors of the name.
// All actors of the name share one set.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "actors/action_record.h"
#include "data/keyed_table.h"
#include "data/rt_string.h"

namespace tessary {

using ActionList = std::vector<ActionRecord *>;

// A running timer as the event set knows it.
struct TimerIdEntry {
    RtString timerName;
    uint32_t interval = 0;
};

class ActorEventSet {
public:
    explicit ActorEventSet(RtString name);
    ActorEventSet(const ActorEventSet &) = delete;
    ActorEventSet &operator=(const ActorEventSet &) = delete;

    const RtString &name() const { return name_; }

    // Appends the action to the stored order and indexes it by its event header.
    ActionRecord &addAction(std::unique_ptr<ActionRecord> action);
    const std::vector<std::unique_ptr<ActionRecord>> &actions() const { return actions_; }
    // Old files (before format version 4): Animation Finish actions keyed to an animation the actor
    // does not have answer every animation instead; their headers are rewritten with that key.
    void moveUnknownAnimationFinishToAny(const std::function<bool(const RtString &)> &hasAnimation);

    // The list of an event, empty when the key has none. Events without a key ignore it.
    const ActionList &actionsFor(EventKind kind, const RtString &name) const;
    const ActionList &keyActions(EventKind kind, int32_t key) const;
    const ActionList &buttonActions(EventKind kind, uint8_t button) const;
    const ActionList &plainActions(EventKind kind) const;

    bool hasKeyDownActions() const { return keyDown_.size() > 0; }
    bool hasKeyUpActions() const { return keyUp_.size() > 0; }
    bool hasCollisionActions() const { return collision_.size() > 0 || collisionFinish_.size() > 0; }
    bool hasAnyActorCollision() const { return anyActorCollision_ || anyActorCollisionFinish_; }
    // The "Any Actor" list of Collision or Collision Finish (empty for other events), kept at hand:
    // every collision of the set asks for it.
    const ActionList &anyActorActions(EventKind kind) const;
    // Whether Collision (or Collision Finish) actions answer names besides "Any Actor": without
    // them a hit needs no lookup under the other actor's names, nor a read of them.
    bool hitsByName(EventKind kind) const {
        return kind == EventKind::collision ? collisionByName_ : kind == EventKind::collisionFinish && collisionFinishByName_;
    }
    bool namedInCollisions(const RtString &name) const { return collisionNames_.contains(name); }
    // The names the set's collision actions answer, in the table's order.
    std::vector<RtString> collisionNames() const { return collisionNames_.keys(); }

    // Actors of this name leave per-frame processing while out of view.
    uint8_t skipWhenOutOfView = 0;
    // How many actors use the set.
    int32_t users = 0;

    // Running timers: service id to (name, interval), and the per-actor key to service id.
    KeyedTable<uint32_t, TimerIdEntry> timerIds;
    KeyedTable<RtString, uint32_t> timerKeys;

private:
    using NameLists = KeyedTable<RtString, ActionList>;
    static const ActionList &listIn(const NameLists &table, const RtString &name);
    NameLists *nameTable(EventKind kind);
    const NameLists *nameTable(EventKind kind) const;
    // One bit per name table for each key it holds, picked by the key's hash: most lookups (the
    // other actor's name and clone name on every collision) miss, and the bit says so at once.
    static uint64_t keyBit(const RtString &name) { return uint64_t(1) << (name.hash() & 63); }
    uint64_t &keyBits(EventKind kind) { return keyBits_[size_t(kind) % keyBits_.size()]; }
    uint64_t keyBits(EventKind kind) const { return keyBits_[size_t(kind) % keyBits_.size()]; }
    ActionList *plainList(EventKind kind);

    RtString name_;
    std::vector<std::unique_ptr<ActionRecord>> actions_;
    ActionList draw_, create_, destroy_, outOfVision_;
    NameLists animationFinish_, pathFinish_, timer_, activation_, collision_, collisionFinish_;
    KeyedTable<int32_t, ActionList> keyDown_, keyUp_;
    KeyedTable<uint8_t, ActionList> mouseDown_, mouseUp_;
    KeyedTable<RtString, bool> collisionNames_;
    // Shared by the kinds that fall on the same entry: a bit set for another kind only costs a lookup.
    std::array<uint64_t, 16> keyBits_{};
    // Lists inside the tables, whose entries never move; no key is ever taken out of these two tables.
    const ActionList *anyActorCollision_ = nullptr;
    const ActionList *anyActorCollisionFinish_ = nullptr;
    bool collisionByName_ = false, collisionFinishByName_ = false;
};

// The text that keys a timer of one actor: the timer name and the actor's serial as twelve
// upper-case hexadecimal digits.
RtString timerKey(const RtString &timerName, uint32_t actorSerial);

}  // namespace tessary
