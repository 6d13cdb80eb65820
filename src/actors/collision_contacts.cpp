#include "actors/collision_contacts.h"

#include <iterator>

namespace tessary {

void ActorPairSet::eraseActor(ActorSerial actor) {
    for (auto it = pairs_.begin(); it != pairs_.end();)
        it = (it->first == actor || it->second == actor) ? pairs_.erase(it) : std::next(it);
}

std::vector<ActorSerial> ActorPairSet::partnersOf(ActorSerial first) const {
    std::vector<ActorSerial> out;
    for (auto it = pairs_.lower_bound({first, 0}); it != pairs_.end() && it->first == first; ++it)
        out.push_back(it->second);
    return out;
}

}  // namespace tessary
