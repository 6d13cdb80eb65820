/*
 * Each pair is stored under one key, first serial in the high 32 bits and second in the low, and
 * is threaded into two doubly linked chains: the pairs of its first actor and the pairs of its
 * second, each started from that actor's heads entry. insert pushes the pair at both chain heads,
 * erase unlinks it from both and drops heads left empty, and eraseActor gathers partners before
 * erasing.
 */
#include "actors/collision_contacts.h"

namespace tessary {

bool ActorPairSet::insert(ActorSerial first, ActorSerial second) {
    uint64_t key = keyOf(first, second);
    auto [links, added] = pairs_.insert(key);
    if (!added) return false;
    // Each chain gets the pair at its head; the heads table is grown one actor at a time, since
    // inserting may move its entries.
    Heads &ofFirst = *heads_.insert(first).first;
    links->nextOfFirst = ofFirst.asFirst;
    if (ofFirst.asFirst != kNone) pairs_.find(ofFirst.asFirst)->prevOfFirst = key;
    ofFirst.asFirst = key;
    Heads &ofSecond = *heads_.insert(second).first;
    links->nextOfSecond = ofSecond.asSecond;
    if (ofSecond.asSecond != kNone) pairs_.find(ofSecond.asSecond)->prevOfSecond = key;
    ofSecond.asSecond = key;
    return true;
}

bool ActorPairSet::erase(ActorSerial first, ActorSerial second) {
    uint64_t key = keyOf(first, second);
    const Links *found = pairs_.find(key);
    if (!found) return false;
    // Copied so the neighbour fields stay readable while the table is changed below.
    Links links = *found;
    // Without a previous pair it heads its first actor's chain, so that head moves on to the next
    // pair.
    if (links.prevOfFirst != kNone)
        pairs_.find(links.prevOfFirst)->nextOfFirst = links.nextOfFirst;
    else
        heads_.find(first)->asFirst = links.nextOfFirst;
    if (links.nextOfFirst != kNone) pairs_.find(links.nextOfFirst)->prevOfFirst = links.prevOfFirst;
    if (links.prevOfSecond != kNone)
        pairs_.find(links.prevOfSecond)->nextOfSecond = links.nextOfSecond;
    else
        heads_.find(second)->asSecond = links.nextOfSecond;
    if (links.nextOfSecond != kNone) pairs_.find(links.nextOfSecond)->prevOfSecond = links.prevOfSecond;
    pairs_.erase(key);
    // Heads stay only for actors still in some pair.
    dropHeadsIfEmpty(first);
    dropHeadsIfEmpty(second);
    return true;
}

void ActorPairSet::dropHeadsIfEmpty(ActorSerial actor) {
    const Heads *heads = heads_.find(actor);
    if (heads && heads->asFirst == kNone && heads->asSecond == kNone) heads_.erase(actor);
}

void ActorPairSet::eraseActor(ActorSerial actor) {
    const Heads *heads = heads_.find(actor);
    if (!heads) return;
    std::vector<ActorSerial> seconds, firsts;
    // Partners are gathered first because each erase unlinks the chain being walked; the second
    // actor is the key's low half. A pair of the actor with itself appears in both lists, and its
    // second erase finds nothing.
    for (uint64_t k = heads->asFirst; k != kNone; k = pairs_.find(k)->nextOfFirst) seconds.push_back(ActorSerial(k));
    for (uint64_t k = heads->asSecond; k != kNone; k = pairs_.find(k)->nextOfSecond)
        firsts.push_back(ActorSerial(k >> 32));
    for (ActorSerial second : seconds) erase(actor, second);
    for (ActorSerial first : firsts) erase(first, actor);
}

}  // namespace tessary
