/*
 * Owns every event set and finds it by actor name, reading a set from the game file on first
 * demand or making an empty one. Sets with key actions are also kept in two lists for key
 * delivery. release decrements a set's user count; at zero, forget drops the set from the name
 * table, from both key lists and from ownership. add likewise drops an earlier set of the same
 * name that no actor uses.
 */
#include "actors/event_set_table.h"

#include <algorithm>

#include "actors/action_record_reader.h"

namespace tessary {

namespace {

// Keeps a set at most once in a list.
void joinOnce(std::vector<ActorEventSet *> &list, ActorEventSet *set) {
    if (std::find(list.begin(), list.end(), set) == list.end()) list.push_back(set);
}

void leave(std::vector<ActorEventSet *> &list, ActorEventSet *set) { std::erase(list, set); }

}  // namespace

EventSetTable::EventSetTable() = default;
EventSetTable::~EventSetTable() { clear(); }

ActorEventSet *EventSetTable::find(const RtString &name) const {
    ActorEventSet *const *set = byName_.find(name);
    return set ? *set : nullptr;
}

ActorEventSet &EventSetTable::add(std::unique_ptr<ActorEventSet> owned) {
    ActorEventSet *set = owned.get();
    // An earlier set of the same name is dropped only when no actor uses it; one still in use
    // stays owned.
    if (ActorEventSet *earlier = find(set->name()); earlier && earlier->users <= 0) forget(earlier);
    owned_.push_back(std::move(owned));
    byName_.insert(set->name(), set);
    ++registrations_;
    if (set->hasKeyDownActions()) joinOnce(keyDownSets_, set);
    if (set->hasKeyUpActions()) joinOnce(keyUpSets_, set);
    return *set;
}

bool EventSetTable::readRecord(GuardedReadStream &in, uint32_t formatVersion) {
    std::unique_ptr<ActorEventSet> set = readEventSet(in, formatVersion);
    if (!set) return false;
    add(std::move(set));
    return true;
}

ActorEventSet *EventSetTable::setFor(const RtString &name, const GameFileIndexes &indexes, GuardedReadStream *in,
                                     uint32_t formatVersion, bool createIfMissing) {
    if (ActorEventSet *set = find(name)) return set;
    // Reads only when the index knows the name and a stream is given. A failed read returns null
    // and does not fall back to an empty set.
    if (std::optional<uint32_t> position = indexes.eventSet(name); position && in) {
        std::unique_ptr<ActorEventSet> read = readEventSetAt(*in, *position, formatVersion);
        if (!read) return nullptr;
        // The index names the set; a record that calls itself something else is still that set.
        if (read->name() != name) {
            auto renamed = std::make_unique<ActorEventSet>(name);
            renamed->skipWhenOutOfView = read->skipWhenOutOfView;
            // Copies each action into a set under the index's name; addAction indexes the copies
            // again.
            for (const auto &action : read->actions()) renamed->addAction(std::make_unique<ActionRecord>(*action));
            read = std::move(renamed);
        }
        return &add(std::move(read));
    }
    if (!createIfMissing) return nullptr;
    return &add(std::make_unique<ActorEventSet>(name));
}

void EventSetTable::release(ActorEventSet *set) {
    // Null is ignored, and a count still above zero keeps the set.
    if (!set || --set->users > 0) return;
    forget(set);
}

void EventSetTable::forget(ActorEventSet *set) {
    // Erases the name entry only when it points at this set, so a newer set of the same name keeps
    // its entry.
    if (ActorEventSet *const *named = byName_.find(set->name()); named && *named == set) byName_.erase(set->name());
    leave(keyDownSets_, set);
    leave(keyUpSets_, set);
    // Destroys the set last; after this the pointer must not be used.
    std::erase_if(owned_, [set](const std::unique_ptr<ActorEventSet> &owned) { return owned.get() == set; });
}

void EventSetTable::clear() {
    keyDownSets_.clear();
    keyUpSets_.clear();
    byName_.clear();
    owned_.clear();
}

}  // namespace tessary
