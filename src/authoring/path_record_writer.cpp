/*
 * Serializes a motion path as a game-file record in memory. The record holds the name as a stored
 * string, the dimension, the key count and the frame count as 16-bit values, then the settings
 * block, every key and a closing zero byte. pathFileRecord derives the stored-string state from
 * the format version and pairs these bytes with the path's name.
 */
#include "authoring/path_record_writer.h"

#include <algorithm>

#include "authoring/stored_string_writer.h"

namespace tessary {

namespace {

// Each key takes 52 bytes: five 64-bit floats, two 16-bit values and a 32-bit value.
void writeKey(SDL_RWops *rw, const PathKey &key) {
    writeF64(rw, key.x);
    writeF64(rw, key.y);
    writeF64(rw, key.tension);
    writeF64(rw, key.continuity);
    writeF64(rw, key.bias);
    writeU16(rw, key.linear);
    writeU16(rw, key.frame);
    writeU32(rw, key.reserved);
}

void writeSettings(SDL_RWops *rw, const PathStoredSettings &settings) {
    // The raw settings bytes come first, as many as the vector holds, ahead of the five numeric
    // fields.
    SDL_RWwrite(rw, settings.raw.data(), 1, int(settings.raw.size()));
    writeU16(rw, settings.first);
    writeU16(rw, settings.second);
    writeU32(rw, uint32_t(settings.third));
    writeU32(rw, uint32_t(settings.fourth));
    writeU32(rw, uint32_t(settings.fifth));
}

}  // namespace

std::vector<uint8_t> writePathRecord(const MotionPath &path, const StoredStringState &state) {
    MemoryWriteStream out;
    SDL_RWops *rw = out.rw();
    // The key count is 16 bits wide: keys past that many cannot be stored.
    size_t keyCount = std::min<size_t>(path.keys().size(), UINT16_MAX);
    writeStoredStringFor(rw, path.name(), state);
    writeU16(rw, path.dimension());
    writeU16(rw, uint16_t(keyCount));
    writeU16(rw, path.frameCount());
    writeSettings(rw, path.storedSettings());
    // The loop uses the same capped count that was written, so the stored count and the keys that
    // follow always agree.
    for (size_t i = 0; i < keyCount; ++i) writeKey(rw, path.keys()[i]);
    writeU8(rw, 0);
    return out.take();
}

GameFileRecord pathFileRecord(const MotionPath &path, uint32_t formatVersion, int archiveFormatIndex) {
    return GameFileRecord{path.name(), writePathRecord(path, gameStoredStringState(formatVersion, archiveFormatIndex))};
}

}  // namespace tessary
