#pragma once
// The four name indexes of a loaded game file: event sets, paths, scripts and actors, each from a
// name to the absolute stream position of its record. Actor entries also carry the destroyed flag
// that keeps a destroyed actor from being loaded again from its record.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/game_file_format.h"
#include "data/keyed_table.h"
#include "data/rt_string.h"

namespace tessary {

struct ActorIndexEntry {
    RtString key;
    uint32_t position = 0;
    bool destroyed = false;
};

class GameFileIndexes {
public:
    void clear();
    void setEventSets(const std::vector<GameFileIndexEntry> &entries) { fill(eventSets_, entries); }
    void setPaths(const std::vector<GameFileIndexEntry> &entries) { fill(paths_, entries); }
    void setScripts(const std::vector<GameFileIndexEntry> &entries) { fill(scripts_, entries); }
    // Each key is "name.clone". The clone whose index reads as 0 is also found by the bare name;
    // the two names share one entry, so destroying it under either name covers both.
    void setActors(const std::vector<GameFileIndexEntry> &entries);

    std::optional<uint32_t> eventSet(const RtString &name) const { return lookup(eventSets_, name); }
    std::optional<uint32_t> path(const RtString &name) const { return lookup(paths_, name); }
    std::optional<uint32_t> script(const RtString &name) const { return lookup(scripts_, name); }
    const ActorIndexEntry *actor(const RtString &name) const;
    // Sets the destroyed flag of the entry found under `key`; false when there is none.
    bool markDestroyed(const RtString &key);
    void clearDestroyedFlags();

    // The actor keys in file order.
    const std::vector<ActorIndexEntry> &actorEntries() const { return actorEntries_; }
    size_t eventSetCount() const { return eventSets_.size(); }
    size_t pathCount() const { return paths_.size(); }
    // The path names in the index's own iteration order.
    std::vector<RtString> pathNames() const { return paths_.keys(); }
    size_t scriptCount() const { return scripts_.size(); }

    // The text before the first '.' of an actor key (the whole key when it has none).
    static RtString actorNameOfKey(const RtString &key);

private:
    using NameTable = KeyedTable<RtString, uint32_t>;
    static void fill(NameTable &table, const std::vector<GameFileIndexEntry> &entries);
    static std::optional<uint32_t> lookup(const NameTable &table, const RtString &name);

    NameTable eventSets_;
    NameTable paths_;
    NameTable scripts_;
    // Actor names map to a slot of actorEntries_.
    NameTable actors_;
    std::vector<ActorIndexEntry> actorEntries_;
};

}  // namespace tessary
