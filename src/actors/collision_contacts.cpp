#include "actors/collision_contacts.h"

#include <iterator>

namespace tessary {

void ActorPairSet::eraseActor(ActorSerial actor) {
    std::vector<ActorSerial> seconds, firsts;
    forEachPartner(actor, [&](ActorSerial second) { seconds.push_back(second); });
    for (auto it = reversed_.lower_bound({actor, 0}); it != reversed_.end() && it->first == actor; ++it)
        firsts.push_back(it->second);
    for (ActorSerial second : seconds) erase(actor, second);
    for (ActorSerial first : firsts) erase(first, actor);
}

}  // namespace tessary
