/*
 * Fills and queries the four name-to-position tables of a loaded game file. Event sets, paths and
 * scripts map a name straight to a position. Actors map a name to a slot of actorEntries_, which
 * holds the key, the position and the destroyed flag, so two names that share a slot share one
 * flag.
 */
#include "data/game_file_index.h"

#include <cstdlib>

namespace tessary {

void GameFileIndexes::clear() {
    eventSets_.clear();
    paths_.clear();
    scripts_.clear();
    actors_.clear();
    actorEntries_.clear();
}

void GameFileIndexes::fill(NameTable &table, const std::vector<GameFileIndexEntry> &entries) {
    // Clearing first makes each set call replace the table rather than add to it.
    table.clear();
    for (const GameFileIndexEntry &entry : entries) table.insert(entry.name, entry.position);
}

std::optional<uint32_t> GameFileIndexes::lookup(const NameTable &table, const RtString &name) {
    const uint32_t *position = table.find(name);
    if (!position) return std::nullopt;
    return *position;
}

RtString GameFileIndexes::actorNameOfKey(const RtString &key) {
    int32_t dot = key.find('.');
    if (dot == RtString::npos) return key;
    // substring treats a count of 0 as "to the end".
    return dot == 0 ? RtString() : key.substring(0, dot);
}

void GameFileIndexes::setActors(const std::vector<GameFileIndexEntry> &entries) {
    actors_.clear();
    actorEntries_.clear();
    actorEntries_.reserve(entries.size());
    for (const GameFileIndexEntry &entry : entries) {
        // The slot is taken before push_back, so it is the index of the entry about to be added.
        uint32_t slot = uint32_t(actorEntries_.size());
        actorEntries_.push_back(ActorIndexEntry{entry.name, entry.position, false});
        actors_.insert(entry.name, slot);
        int32_t dot = entry.name.find('.');
        if (dot == RtString::npos) continue;
        // The clone index as the C library's string-to-long reads it: "0", "00" and "x" all give 0.
        RtString clone = entry.name.substring(dot + 1);
        // For "door.0" this also inserts "door" with the same slot, so markDestroyed("door") flags
        // that one entry.
        if (std::strtol(clone.c_str(), nullptr, 10) == 0) actors_.insert(actorNameOfKey(entry.name), slot);
    }
}

const ActorIndexEntry *GameFileIndexes::actor(const RtString &name) const {
    const uint32_t *slot = actors_.find(name);
    // Null for an unknown name; the pointer is into actorEntries_, which setActors and clear
    // rebuild.
    return slot ? &actorEntries_[*slot] : nullptr;
}

bool GameFileIndexes::markDestroyed(const RtString &key) {
    const uint32_t *slot = actors_.find(key);
    if (!slot) return false;
    actorEntries_[*slot].destroyed = true;
    return true;
}

void GameFileIndexes::clearDestroyedFlags() {
    for (ActorIndexEntry &entry : actorEntries_) entry.destroyed = false;
}

}  // namespace tessary
