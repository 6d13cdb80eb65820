#pragma once
// Writes stored actor records, their animations and tile sets as a game file of a given format
// version holds them: fields the version does not have are left out.

#include <cstdint>
#include <vector>

#include "data/stored_actor_record.h"
#include "data/stream.h"

namespace tessary {

// The stored-string layout a game file of `version` uses (after an archive of `archiveFormatIndex`).
StoredStringState gameFileStringState(uint32_t version, int archiveFormatIndex = 0);

void writeStoredAnimations(SDL_RWops *out, const std::vector<StoredAnimation> &animations, uint32_t version,
                           const StoredStringState &state);
void writeStoredTileSet(SDL_RWops *out, const StoredTileSet &tiles, const StoredStringState &state);
// Compressed with the version's block method; false when the pixels cannot be compressed.
bool writeStoredCanvasPixels(SDL_RWops *out, const StoredCanvasPixels &canvas, uint32_t version);

// The record's bytes; empty when the canvas pixels cannot be compressed.
std::vector<uint8_t> writeStoredActorRecord(const StoredActorRecord &record, uint32_t version,
                                            const StoredStringState &state);
inline std::vector<uint8_t> writeStoredActorRecord(const StoredActorRecord &record, uint32_t version) {
    return writeStoredActorRecord(record, version, gameFileStringState(version));
}

}  // namespace tessary
