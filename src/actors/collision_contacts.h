#pragma once
// Ordered actor pairs: the pairs in contact, which get Collision Finish when the contact ends.
// Tested and changed for every collision event, so kept in flat hash tables, with each actor's
// pairs chained from either side (a deleted actor leaves all of its pairs at once).

#include <cstdint>
#include <vector>

#include "data/flat_key_map.h"
#include "game/actor_registry.h"

namespace tessary {

class ActorPairSet {
public:
    bool contains(ActorSerial first, ActorSerial second) const { return pairs_.contains(keyOf(first, second)); }
    // True when the pair was not there.
    bool insert(ActorSerial first, ActorSerial second);
    // True when the pair was there.
    bool erase(ActorSerial first, ActorSerial second);
    // Drops every pair the actor is part of.
    void eraseActor(ActorSerial actor);
    void clear() {
        pairs_.clear();
        heads_.clear();
    }
    size_t size() const { return pairs_.size(); }
    // Calls `visit(second)` for each pair an actor is the first of (in no set order).
    template <class Visit>
    void forEachPartner(ActorSerial first, Visit visit) const {
        const Heads *heads = heads_.find(first);
        for (uint64_t k = heads ? heads->asFirst : kNone; k != kNone; k = pairs_.find(k)->nextOfFirst)
            visit(ActorSerial(k));
    }

private:
    static constexpr uint64_t kNone = FlatKeyMap<int>::kFree;
    static uint64_t keyOf(ActorSerial first, ActorSerial second) { return uint64_t(first) << 32 | second; }
    // A pair's neighbours in the chain of its first actor and in that of its second.
    struct Links {
        uint64_t prevOfFirst = kNone, nextOfFirst = kNone, prevOfSecond = kNone, nextOfSecond = kNone;
    };
    // The newest pair an actor is the first of, and the newest it is the second of.
    struct Heads {
        uint64_t asFirst = kNone, asSecond = kNone;
    };
    void dropHeadsIfEmpty(ActorSerial actor);

    FlatKeyMap<Links> pairs_;
    FlatKeyMap<Heads> heads_;
};

}  // namespace tessary
