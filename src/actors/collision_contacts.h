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
    bool insert(ActorSerial first, ActorSerial second) {
        if (!pairs_.insert({first, second}).second) return false;
        reversed_.insert({second, first});
        return true;
    }
    // True when the pair was there.
    bool erase(ActorSerial first, ActorSerial second) {
        if (pairs_.erase({first, second}) == 0) return false;
        reversed_.erase({second, first});
        return true;
    }
    // Drops every pair the actor is part of.
    void eraseActor(ActorSerial actor);
    void clear() {
        pairs_.clear();
        reversed_.clear();
    }
    size_t size() const { return pairs_.size(); }
    // Calls `visit(second)` for each pair an actor is the first of, in serial order.
    template <class Visit>
    void forEachPartner(ActorSerial first, Visit visit) const {
        forEachWith(pairs_, first, visit);
    }

private:
    // Calls `visit(p.second)` for each pair p of `pairs` whose first is `key`.
    template <class Visit>
    static void forEachWith(const std::set<Pair> &pairs, ActorSerial key, Visit &visit) {
        for (auto it = pairs.lower_bound({key, 0}); it != pairs.end() && it->first == key; ++it) visit(it->second);
    }

    std::set<Pair> pairs_;
    // The same pairs as (second, first), so that an actor's pairs are found from either side.
    std::set<Pair> reversed_;
};

}  // namespace tessary
