#pragma once
// Reading stored actions and event sets. Each reader works at the stream's position, checks counts
// against what is left before looping, and on failure marks the stream failed with its reason.

#include <cstdint>
#include <memory>
#include <vector>

#include "actors/action_record.h"
#include "actors/event_set.h"
#include "data/guarded_read_stream.h"

namespace tessary {

namespace event_set_format {
// Actions are packed (a 16-bit size, then a compressed block) from this format version on, and
// stored raw with the set's record size before it.
constexpr uint32_t kPackedActions = 17;
// The set's skip-when-out-of-view byte is stored from this version on.
constexpr uint32_t kSkipByte = 28;
}  // namespace event_set_format

// One stored action into a zeroed record. A raw record longer than the in-memory one has its extra
// bytes skipped; a packed one must expand to between 1 and 664 bytes with the block method of
// `formatVersion`.
[[nodiscard]] bool readActionRecord(GuardedReadStream &in, uint32_t formatVersion, uint16_t recordSize,
                                    ActionRecord &out);
// The expansion alone, for a packed record already in memory.
[[nodiscard]] bool expandActionRecord(const uint8_t *packed, uint32_t size, uint32_t formatVersion, ActionRecord &out);

// An event set as stored, its actions exactly as read (before indexing changes any of them).
struct StoredEventSet {
    RtString name;
    uint8_t skipWhenOutOfView = 0;
    uint16_t recordSize = uint16_t(kActionRecordSize);
    std::vector<ActionRecord> actions;
};
[[nodiscard]] bool readStoredEventSet(GuardedReadStream &in, uint32_t formatVersion, StoredEventSet &out);

// One stored event set: name, action count, record size, the skip byte (from version 28), the
// actions, and one byte that is not used. Every action is indexed. Null on failure.
std::unique_ptr<ActorEventSet> readEventSet(GuardedReadStream &in, uint32_t formatVersion);
// The same at an absolute position; the stream returns to where it was.
std::unique_ptr<ActorEventSet> readEventSetAt(GuardedReadStream &in, uint32_t position, uint32_t formatVersion);

}  // namespace tessary
