#pragma once
// Ordered actor pairs: the pairs in contact (they get Collision Finish when the contact ends) and
// the pairs that collided in the current frame. Keyed by serial, so walks repeat run after run.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "game/actor_registry.h"

namespace tessary {

class ActorPairSet {
public:
    using Pair = std::pair<ActorSerial, ActorSerial>;

    bool contains(ActorSerial first, ActorSerial second) const { return pairs_.contains({first, second}); }
    // True when the pair was not there.
    bool insert(ActorSerial first, ActorSerial second) { return pairs_.insert({first, second}).second; }
    // True when the pair was there.
    bool erase(ActorSerial first, ActorSerial second) { return pairs_.erase({first, second}) > 0; }
    // Drops every pair the actor is part of.
    void eraseActor(ActorSerial actor);
    void clear() { pairs_.clear(); }
    size_t size() const { return pairs_.size(); }
    // The pairs an actor is the first of.
    std::vector<ActorSerial> partnersOf(ActorSerial first) const;

private:
    std::set<Pair> pairs_;
};

}  // namespace tessary
