/*
 * Reads and writes the saved-variables file through SDL streams: a marker, a 16-bit entry count,
 * then for each entry a stored-string name, a type byte, a 32-bit array size, the value size, a
 * stored-string save group, the size again and the value bytes. Both directions hold a
 * SavedVariablesNameLayout for the whole call, so stored strings use one fixed layout while it
 * lives and the loaders' own setting returns afterwards. Reading goes through a GuardedReadStream,
 * which reports failures and how many bytes remain. The reader stops at the first entry that
 * fails.
 */
#include "shell/saved_variables_file.h"

#include "data/game_file_format.h"
#include "data/guarded_read_stream.h"

namespace tessary {

namespace {

// Name, type, array size, size, group, size again: the smallest entry, with empty names.
constexpr uint64_t kSmallestEntry = 2 + 1 + 4 + 4 + 2 + 4;

}  // namespace

// The current stored-string state is copied into saved_ before it is changed, so the destructor
// can put it back.
SavedVariablesNameLayout::SavedVariablesNameLayout() : saved_(storedStringState()) {
    StoredStringState &state = storedStringState();
    state.lengthPrefixed = true;
    state.scrambled = true;
    state.gameFormatVersion = int(game_format::kNewest);
}

// The state is restored when the object leaves scope, including on every early return of the
// reader.
SavedVariablesNameLayout::~SavedVariablesNameLayout() { storedStringState() = saved_; }

SavedVariablesRead readSavedVariables(SDL_RWops *stream, std::vector<SavedVariable> &entries) {
    // Entries from an earlier call are dropped. On damage, entries read before the bad one stay in
    // the vector.
    entries.clear();
    SavedVariablesNameLayout layout;
    GuardedReadStream in(stream);
    SDL_RWops *rw = in.rw();
    // A stream too short to hold the marker reads as notSavedVariables, not damaged.
    if (readU32(rw) != kSavedVariablesMarker || in.failed()) return SavedVariablesRead::notSavedVariables;
    uint16_t count = readU16(rw);
    if (in.failed()) return SavedVariablesRead::damaged;
    for (uint16_t i = 0; i < count; ++i) {
        // Before each entry, the guard checks that at least 17 bytes (the smallest possible entry)
        // still remain, so a count larger than the data stops early.
        if (!in.countFits(1, kSmallestEntry, "Truncated entry")) return SavedVariablesRead::damaged;
        SavedVariable entry;
        entry.name = readStoredString(rw);
        entry.type = readU8(rw);
        entry.arraySize = int32_t(readU32(rw));
        uint32_t size = readU32(rw);
        entry.saveGroup = readStoredString(rw);
        uint32_t sizeAgain = readU32(rw);
        // The size is checked against the bytes left before resize. A header claiming more bytes
        // than the stream holds is rejected before anything is allocated for it.
        if (in.failed() || size != sizeAgain || int64_t(size) > in.remaining()) return SavedVariablesRead::damaged;
        entry.value.resize(size);
        if (readBytes(rw, entry.value.data(), size) != size || in.failed()) return SavedVariablesRead::damaged;
        entries.push_back(std::move(entry));
    }
    return SavedVariablesRead::complete;
}

std::vector<uint8_t> encodeSavedVariables(const std::vector<SavedVariable> &entries) {
    SavedVariablesNameLayout layout;
    MemoryWriteStream out;
    SDL_RWops *rw = out.rw();
    // The count is written as 16 bits, so entries past kMaxSavedVariables are left out rather than
    // letting the count wrap.
    size_t count = std::min(entries.size(), kMaxSavedVariables);
    writeU32(rw, kSavedVariablesMarker);
    writeU16(rw, uint16_t(count));
    for (size_t i = 0; i < count; ++i) {
        const SavedVariable &entry = entries[i];
        writeStoredString(rw, entry.name);
        writeU8(rw, entry.type);
        // The reader's int32_t cast undoes this, so -1 is written as 0xFFFFFFFF and read back as
        // -1.
        writeU32(rw, uint32_t(entry.arraySize));
        writeU32(rw, uint32_t(entry.value.size()));
        writeStoredString(rw, entry.saveGroup);
        // The size is written a second time because the reader rejects an entry whose two sizes
        // differ.
        writeU32(rw, uint32_t(entry.value.size()));
        if (!entry.value.empty()) SDL_RWwrite(rw, entry.value.data(), 1, int(entry.value.size()));
    }
    return out.take();
}

}  // namespace tessary
