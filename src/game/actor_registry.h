#pragma once
// The runtime's tables of actors. Actors are known by never-reused 32-bit serials, so every table
// walks in the same order on every run and "is this actor still alive" never trusts an address.

#include <cstdint>
#include <vector>

#include "data/serial_table.h"
#include "data/keyed_table.h"
#include "data/rt_string.h"

namespace tessary {

class Actor;

using ActorSerial = uint32_t;
constexpr ActorSerial kNoActor = 0;

class ActorRegistry {
public:
    // Every table starts with 64 buckets and grows past 60 % load.
    ActorRegistry();

    // A serial no actor of this process has had; never 0.
    ActorSerial newSerial() { return ++lastSerial_; }

    // Construction: the live set and the all-actors list of the name, in creation order.
    void addActor(ActorSerial serial, const RtString &name, Actor *actor = nullptr);
    // Deletion: drops the actor from every table.
    void removeActor(ActorSerial serial);
    bool isLive(ActorSerial serial) const { return liveIndex_.contains(serial); }
    Actor *actor(ActorSerial serial) const;
    // The name the actor was registered under; null for an actor that is not live.
    const RtString *nameOf(ActorSerial serial) const;
    const std::vector<ActorSerial> *actorsNamed(const RtString &name) const { return named_.find(name); }
    // Every live actor, name by name and in creation order within a name: a copy to walk safely.
    std::vector<ActorSerial> allActors() const;
    size_t liveCount() const { return live_.size(); }

    // The started table and the table of loaded actors that are not started, by name or clone name.
    // The marker names are reserved: nothing is ever entered under them.
    void setStarted(const RtString &name, ActorSerial serial) { enter(started_, name, serial); }
    ActorSerial started(const RtString &name) const { return lookup(started_, name); }
    // Removes the entry only while it names this actor.
    void eraseStarted(const RtString &name, ActorSerial serial) { eraseIf(started_, name, serial); }
    void setLoaded(const RtString &name, ActorSerial serial) { enter(loaded_, name, serial); }
    ActorSerial loaded(const RtString &name) const { return lookup(loaded_, name); }
    void eraseLoaded(const RtString &name, ActorSerial serial) { eraseIf(loaded_, name, serial); }

    // The per-frame processing set, by actor name.
    void startProcessing(ActorSerial serial);
    void stopProcessing(ActorSerial serial);
    bool isProcessed(ActorSerial serial) const;
    std::vector<ActorSerial> processedActors() const;
    // Changes whenever the processing set may have changed (its members or their order).
    uint64_t processingChanges() const { return processingChanges_; }

    void addToCollisionSet(ActorSerial serial) { collisionSet_.insert(serial, true); }
    void removeFromCollisionSet(ActorSerial serial) { collisionSet_.erase(serial); }
    bool inCollisionSet(ActorSerial serial) const { return collisionSet_.contains(serial); }
    std::vector<ActorSerial> collisionSet() const { return collisionSet_.keys(); }
    void clearCollisionSet() { collisionSet_.clear(); }

    // Empties every table; serials keep counting.
    void reset();
    // The same, except that `keep` (the world root, which outlives every game) stays live and named.
    void resetKeeping(ActorSerial keep);

    // "Event Actor", "Parent Actor", "Creator Actor", "Collide Actor" and "Axis": names that stand
    // for a role or for the world root, never for an actor found by name.
    static bool isReservedName(const RtString &name);

private:
    using NameTable = KeyedTable<RtString, ActorSerial>;
    using ListTable = KeyedTable<RtString, std::vector<ActorSerial>>;
    struct LiveActor {
        RtString name;
        Actor *actor = nullptr;
        // Names the actor was entered under in the started and loaded tables, to clear on removal.
        std::vector<RtString> entries;
    };
    struct IndexEntry {
        LiveActor *live = nullptr;
        // In the processing set: answers isProcessed from the index alone, without walking the
        // name's list or reading the entry.
        bool processed = false;
    };

    LiveActor *findLive(ActorSerial serial) const {
        const IndexEntry *entry = liveIndex_.find(serial);
        return entry ? entry->live : nullptr;
    }
    void enter(NameTable &table, const RtString &name, ActorSerial serial);
    static ActorSerial lookup(const NameTable &table, const RtString &name);
    static void eraseIf(NameTable &table, const RtString &name, ActorSerial serial);
    static void removeFromList(ListTable &table, const RtString &name, ActorSerial serial);

    ActorSerial lastSerial_ = 0;
    KeyedTable<ActorSerial, LiveActor> live_;
    // The entries of `live_` (whose nodes never move) by serial, for the many lookups a frame.
    SerialTable<IndexEntry> liveIndex_;
    ListTable named_;
    NameTable started_;
    NameTable loaded_;
    ListTable processed_;
    KeyedTable<ActorSerial, bool> collisionSet_;
    uint64_t processingChanges_ = 0;
};

}  // namespace tessary
