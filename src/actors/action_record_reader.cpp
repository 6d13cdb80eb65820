/*
 * Reads stored event sets and their actions from a guarded game stream, then builds a live
 * ActorEventSet from them. readEventSetAt saves the stream position, seeks and calls readEventSet.
 * That goes through readStoredEventSet, which reads the set's header and loops over
 * readActionRecord. readActionRecord either copies a raw record or reads a 16-bit size and hands
 * the compressed block to expandActionRecord. The format version chooses the raw or packed layout
 * and whether the skip byte is stored. Any failure marks the stream failed with a reason, and the
 * callers then return false or null.
 */
#include "actors/action_record_reader.h"

#include <algorithm>
#include <vector>

#include "data/decompress.h"
#include "data/embedded_file.h"
#include "data/stream.h"

namespace tessary {

namespace {

// Each packed action takes at least its two-byte size prefix, so this is the least a packed record
// can cost when the count is checked against what is left.
constexpr uint32_t kPackedSizeBytes = 2;

}  // namespace

bool expandActionRecord(const uint8_t *packed, uint32_t size, uint32_t formatVersion, ActionRecord &out) {
    // Zeroing first means an expansion shorter than the record leaves the rest of the bytes at
    // zero.
    out.bytes.fill(0);
    uint32_t produced = 0;
    DecompressMethod method = decompressMethodForVersion(int(formatVersion));
    if (decompressBlockUpTo(method, packed, size, out.bytes.data(), kActionRecordSize, produced)) return true;
    // A failed expansion may have written part of the record, so the record is zeroed again rather
    // than kept half filled.
    out.bytes.fill(0);
    return false;
}

bool readActionRecord(GuardedReadStream &in, uint32_t formatVersion, uint16_t recordSize, ActionRecord &out) {
    out.bytes.fill(0);
    SDL_RWops *rw = in.rw();
    if (formatVersion < event_set_format::kPackedActions) {
        if (in.remaining() < recordSize) {
            in.fail("Action record runs past the end of the file");
            return false;
        }
        // A stored size above the in-memory size keeps only the record's bytes and seeks past the
        // rest, so the stream ends at the next record. A smaller size leaves the tail zeroed.
        uint32_t kept = std::min<uint32_t>(recordSize, kActionRecordSize);
        readBytes(rw, out.bytes.data(), kept);
        if (recordSize > kept) SDL_RWseek(rw, recordSize - kept, RW_SEEK_CUR);
        return !in.failed();
    }
    uint16_t size = readU16(rw);
    // The size is checked at one byte per unit against what remains before the vector is
    // allocated.
    if (in.failed() || !in.countFits(size, 1, "Packed action larger than the file")) return false;
    std::vector<uint8_t> packed(size);
    readBytes(rw, packed.data(), size);
    if (in.failed()) return false;
    if (!expandActionRecord(packed.data(), size, formatVersion, out)) {
        in.fail("Action record does not expand");
        return false;
    }
    return true;
}

bool readStoredEventSet(GuardedReadStream &in, uint32_t formatVersion, StoredEventSet &out) {
    SDL_RWops *rw = in.rw();
    out.name = readStoredString(rw);
    uint16_t count = readU16(rw);
    out.recordSize = readU16(rw);
    // Versions before kSkipByte store no such byte, so 0 is used.
    out.skipWhenOutOfView = formatVersion >= event_set_format::kSkipByte ? readU8(rw) : 0;
    bool packed = formatVersion >= event_set_format::kPackedActions;
    // Actions of no bytes each would not be counted against the file, and mean nothing.
    if (!in.failed() && !packed && count > 0 && out.recordSize == 0) {
        in.fail("Action records of size 0");
        return false;
    }
    if (in.failed() ||
        !in.countFits(count, packed ? kPackedSizeBytes : out.recordSize, "Action count larger than the file"))
        return false;
    // Grown as records arrive: a count is never an allocation size.
    out.actions.clear();
    for (uint16_t i = 0; i < count; ++i) {
        ActionRecord action;
        if (!readActionRecord(in, formatVersion, out.recordSize, action)) return false;
        out.actions.push_back(action);
    }
    // This trailing byte is read and discarded, but a failed read still shows in the value
    // returned.
    readU8(rw);
    return !in.failed();
}

std::unique_ptr<ActorEventSet> readEventSet(GuardedReadStream &in, uint32_t formatVersion) {
    StoredEventSet stored;
    if (!readStoredEventSet(in, formatVersion, stored)) return nullptr;
    auto set = std::make_unique<ActorEventSet>(std::move(stored.name));
    set->skipWhenOutOfView = stored.skipWhenOutOfView;
    for (const ActionRecord &action : stored.actions) set->addAction(std::make_unique<ActionRecord>(action));
    return set;
}

std::unique_ptr<ActorEventSet> readEventSetAt(GuardedReadStream &in, uint32_t position, uint32_t formatVersion) {
    // The game stream may be the container's, which music reads on the audio thread.
    auto containerLock = lockContainerStream();
    SDL_RWops *rw = in.rw();
    int64_t back = SDL_RWtell(rw);
    // Position 0 and any position at or past the end are rejected before the stream moves.
    if (position == 0 || int64_t(position) >= in.size()) {
        in.fail("Event set position outside the file");
        return nullptr;
    }
    SDL_RWseek(rw, int(position), RW_SEEK_SET);
    std::unique_ptr<ActorEventSet> set = readEventSet(in, formatVersion);
    // The stream goes back even when readEventSet returned null.
    SDL_RWseek(rw, int(back), RW_SEEK_SET);
    return set;
}

}  // namespace tessary
