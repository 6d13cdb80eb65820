#pragma once
// The runtime's event sets: by actor name, and the two lists of sets with Key Down and Key Up
// actions that key events are routed through. The table owns every set; a set lives while actors
// use it (or until the game is unloaded when none ever did).

#include <cstdint>
#include <memory>
#include <vector>

#include "actors/event_set.h"
#include "data/game_file_index.h"
#include "data/guarded_read_stream.h"
#include "data/keyed_table.h"

namespace tessary {

class EventSetTable {
public:
    EventSetTable();
    ~EventSetTable();
    EventSetTable(const EventSetTable &) = delete;
    EventSetTable &operator=(const EventSetTable &) = delete;

    ActorEventSet *find(const RtString &name) const;
    // Registers a set under its name and joins the key lists it has actions for. A set registered
    // earlier under the same name gives way: it is deleted when no actor uses it.
    ActorEventSet &add(std::unique_ptr<ActorEventSet> set);
    // A whole stored set at the stream's position (the sequential layout), registered; false on
    // failure, with `in` saying why.
    [[nodiscard]] bool readRecord(GuardedReadStream &in, uint32_t formatVersion);
    // The set of an actor name: the registered one, else the one at the name's index position,
    // else (when asked) a new empty one. Null when there is none, or when reading failed (`in`
    // then says why).
    ActorEventSet *setFor(const RtString &name, const GameFileIndexes &indexes, GuardedReadStream *in,
                          uint32_t formatVersion, bool createIfMissing);

    // An actor takes the set, or lets it go; the last user's release deletes the set and takes it
    // out of the name table and the key lists.
    void use(ActorEventSet &set) { ++set.users; }
    void release(ActorEventSet *set);

    const std::vector<ActorEventSet *> &keyDownSets() const { return keyDownSets_; }
    const std::vector<ActorEventSet *> &keyUpSets() const { return keyUpSets_; }
    size_t size() const { return owned_.size(); }
    // Counts registrations: a name not found stays not found until this changes.
    uint64_t registrations() const { return registrations_; }
    // The registered sets in the order they were registered.
    const std::vector<std::unique_ptr<ActorEventSet>> &sets() const { return owned_; }
    // The game is unloaded: every set goes.
    void clear();

private:
    void forget(ActorEventSet *set);

    std::vector<std::unique_ptr<ActorEventSet>> owned_;
    KeyedTable<RtString, ActorEventSet *> byName_;
    std::vector<ActorEventSet *> keyDownSets_;
    std::vector<ActorEventSet *> keyUpSets_;
    uint64_t registrations_ = 0;
};

}  // namespace tessary
