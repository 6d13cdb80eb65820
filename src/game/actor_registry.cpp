/*
 * Tracks live actors by serial and by name, plus tables that map a name to one started or loaded
 * serial, per-name lists of processed actors, and a collision set. addActor creates the live
 * entry. enter records each name an actor is entered under, so removeActor can later clear the
 * actor from every table. processingChanges_ goes up on every removal, reset and start or stop of
 * processing, including calls that change nothing.
 */
#include "game/actor_registry.h"

#include <algorithm>

namespace tessary {

namespace {
constexpr uint32_t kTableSize = 64;
constexpr uint32_t kLoadLimit = 60;
}  // namespace

ActorRegistry::ActorRegistry()
    : live_(kTableSize, kLoadLimit),
      named_(kTableSize, kLoadLimit),
      started_(kTableSize, kLoadLimit),
      loaded_(kTableSize, kLoadLimit),
      processed_(kTableSize, kLoadLimit),
      collisionSet_(kTableSize, kLoadLimit) {}

// Exact, case-sensitive comparison against the five reserved names.
bool ActorRegistry::isReservedName(const RtString &name) {
    return name == "Event Actor" || name == "Parent Actor" || name == "Creator Actor" || name == "Collide Actor" ||
           name == "Axis";
}

void ActorRegistry::addActor(ActorSerial serial, const RtString &name, Actor *actor) {
    // A serial already live is ignored, so its name and actor are not replaced.
    if (serial == kNoActor || isLive(serial)) return;
    *liveIndex_.insert(serial).first = IndexEntry{&live_.insert(serial, LiveActor{name, actor, {}}), false};
    std::vector<ActorSerial> *list = named_.find(name);
    if (!list) list = &named_.insert(name, {});
    list->push_back(serial);
}

void ActorRegistry::removeActor(ActorSerial serial) {
    LiveActor *entry = findLive(serial);
    if (!entry) return;
    // Counted before any table changes, whether or not the actor was processed.
    ++processingChanges_;
    // Copied because the live entry is erased at the end of this function.
    RtString name = entry->name;
    removeFromList(named_, name, serial);
    removeFromList(processed_, name, serial);
    collisionSet_.erase(serial);
    // The started and loaded tables may hold the actor under its name and its clone name.
    for (const RtString &key : entry->entries) {
        // eraseIf leaves the key alone when it now points at another actor.
        eraseIf(started_, key, serial);
        eraseIf(loaded_, key, serial);
    }
    // The index is erased before live_ because its entries point into live_.
    liveIndex_.erase(serial);
    live_.erase(serial);
}

Actor *ActorRegistry::actor(ActorSerial serial) const {
    const LiveActor *entry = findLive(serial);
    return entry ? entry->actor : nullptr;
}

const RtString *ActorRegistry::nameOf(ActorSerial serial) const {
    const LiveActor *entry = findLive(serial);
    return entry ? &entry->name : nullptr;
}

// Serials are grouped by name in the order named_ visits its names, and in add order within each
// name.
std::vector<ActorSerial> ActorRegistry::allActors() const {
    std::vector<ActorSerial> out;
    named_.forEach([&](const RtString &, const std::vector<ActorSerial> &list) {
        out.insert(out.end(), list.begin(), list.end());
    });
    return out;
}

// Reserved names and kNoActor are never entered. The name is recorded on the live entry at most
// once, and only if the serial is already live.
void ActorRegistry::enter(NameTable &table, const RtString &name, ActorSerial serial) {
    if (serial == kNoActor || isReservedName(name)) return;
    table.insert(name, serial);
    if (LiveActor *entry = findLive(serial)) {
        if (std::find(entry->entries.begin(), entry->entries.end(), name) == entry->entries.end())
            entry->entries.push_back(name);
    }
}

ActorSerial ActorRegistry::lookup(const NameTable &table, const RtString &name) {
    const ActorSerial *serial = table.find(name);
    return serial ? *serial : kNoActor;
}

void ActorRegistry::eraseIf(NameTable &table, const RtString &name, ActorSerial serial) {
    const ActorSerial *current = table.find(name);
    if (current && *current == serial) table.erase(name);
}

// An emptied list is erased, so a name with no actors leaves no key behind.
void ActorRegistry::removeFromList(ListTable &table, const RtString &name, ActorSerial serial) {
    std::vector<ActorSerial> *list = table.find(name);
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), serial), list->end());
    if (list->empty()) table.erase(name);
}

void ActorRegistry::startProcessing(ActorSerial serial) {
    // Counted before the checks, so a call for an unknown or already processed actor still counts.
    ++processingChanges_;
    IndexEntry *entry = liveIndex_.find(serial);
    // The flag keeps an actor from being listed twice.
    if (!entry || entry->processed) return;
    entry->processed = true;
    const RtString &name = entry->live->name;
    std::vector<ActorSerial> *list = processed_.find(name);
    if (!list) list = &processed_.insert(name, {});
    list->push_back(serial);
}

void ActorRegistry::stopProcessing(ActorSerial serial) {
    ++processingChanges_;
    IndexEntry *entry = liveIndex_.find(serial);
    if (!entry || !entry->processed) return;
    entry->processed = false;
    removeFromList(processed_, entry->live->name, serial);
}

bool ActorRegistry::isProcessed(ActorSerial serial) const {
    const IndexEntry *entry = liveIndex_.find(serial);
    return entry && entry->processed;
}

std::vector<ActorSerial> ActorRegistry::processedActors() const {
    std::vector<ActorSerial> out;
    processed_.forEach([&](const RtString &, const std::vector<ActorSerial> &list) {
        out.insert(out.end(), list.begin(), list.end());
    });
    return out;
}

void ActorRegistry::resetKeeping(ActorSerial keep) {
    LiveActor *kept = findLive(keep);
    if (!kept) {
        reset();
        return;
    }
    // Name and actor are copied out before reset clears the entry. The kept actor comes back
    // unprocessed and without its started or loaded entries.
    LiveActor saved{kept->name, kept->actor, {}};
    reset();
    addActor(keep, saved.name, saved.actor);
}

void ActorRegistry::reset() {
    // Counted once for the whole reset.
    ++processingChanges_;
    liveIndex_.clear();
    live_.clear();
    named_.clear();
    started_.clear();
    loaded_.clear();
    processed_.clear();
    collisionSet_.clear();
}

}  // namespace tessary
