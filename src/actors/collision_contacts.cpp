#include "actors/collision_contacts.h"

namespace tessary {

void ActorPairSet::eraseActor(ActorSerial actor) {
    std::vector<ActorSerial> seconds, firsts;
    auto keepSecond = [&](ActorSerial second) { seconds.push_back(second); };
    auto keepFirst = [&](ActorSerial first) { firsts.push_back(first); };
    forEachWith(pairs_, actor, keepSecond);
    forEachWith(reversed_, actor, keepFirst);
    for (ActorSerial second : seconds) erase(actor, second);
    for (ActorSerial first : firsts) erase(first, actor);
}

}  // namespace tessary
