/*
 * Builds event-set records: the name as a stored string, the action count, the record size, the
 * skip byte in newer formats, each action and a closing zero. Actions are copied raw at a fixed
 * size in older formats and compressed behind a 16-bit length in newer ones.
 */
#include "authoring/event_set_writer.h"

#include <algorithm>

#include "actors/action_record_reader.h"
#include "authoring/packed_block_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/game_file_format.h"

namespace tessary {

namespace {

void putU16(std::vector<uint8_t> &out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Name rules by format version, plus the archive's format index that the stored-string writer also
// takes into account.
StoredStringState stateFor(uint32_t version, int archiveFormatIndex) {
    StoredStringState state;
    state.gameFormatVersion = int(version);
    state.lengthPrefixed = version >= game_format::kLengthPrefixedNames;
    state.scrambled = version >= game_format::kScrambledNames;
    state.archiveFormatIndex = archiveFormatIndex;
    return state;
}

}  // namespace

bool writeActionRecord(const ActionRecord &action, uint32_t formatVersion, uint16_t recordSize,
                       std::vector<uint8_t> &out) {
    if (formatVersion < event_set_format::kPackedActions) {
        // With recordSize 8 only the first 8 bytes go out; with a recordSize above
        // kActionRecordSize the remainder is zero-filled.
        size_t kept = std::min<size_t>(recordSize, kActionRecordSize);
        out.insert(out.end(), action.bytes.begin(), action.bytes.begin() + ptrdiff_t(kept));
        out.resize(out.size() + (recordSize - kept), 0);
        return true;
    }
    std::vector<uint8_t> packed;
    DecompressMethod method = decompressMethodForVersion(int(formatVersion));
    // The length prefix is 16 bits, so an action that packs to more than 65535 bytes, or to
    // nothing, fails the whole set.
    if (!compressBlock(method, action.bytes, packed) || packed.empty() || packed.size() > UINT16_MAX) return false;
    putU16(out, uint16_t(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return true;
}

bool writeEventSetRecord(const EventSetDescription &set, uint32_t formatVersion, std::vector<uint8_t> &out) {
    MemoryWriteStream name;
    writeStoredStringFor(name.rw(), set.name, stateFor(formatVersion, set.archiveFormatIndex));
    // `out` is replaced, not appended to, and starts with the encoded name.
    out = name.take();
    putU16(out, uint16_t(set.actions.size()));
    putU16(out, set.recordSize);
    if (formatVersion >= event_set_format::kSkipByte) out.push_back(set.skipWhenOutOfView);
    for (const ActionRecord &action : set.actions)
        if (!writeActionRecord(action, formatVersion, set.recordSize, out)) return false;
    out.push_back(0);
    return true;
}

}  // namespace tessary
