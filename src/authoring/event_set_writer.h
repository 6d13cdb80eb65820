#pragma once
// Writes event sets and their actions as a game file of a given format version stores them: actions
// raw with the set's record size before version 17, packed with the version's block method from
// then on, and the skip-when-out-of-view byte from version 28.

#include <cstdint>
#include <vector>

#include "actors/action_record.h"
#include "data/rt_string.h"

namespace tessary {

struct EventSetDescription {
    RtString name;
    uint8_t skipWhenOutOfView = 0;
    std::vector<ActionRecord> actions;
    // Raw layouts only: the bytes stored per action (shorter records are cut, longer ones padded).
    uint16_t recordSize = uint16_t(kActionRecordSize);
    // The stored-string layout also follows the archive read before the game file in a container.
    int archiveFormatIndex = 0;
};

// One action in the layout of `formatVersion`; false when the block method cannot encode it.
[[nodiscard]] bool writeActionRecord(const ActionRecord &action, uint32_t formatVersion, uint16_t recordSize,
                                     std::vector<uint8_t> &out);
// A whole event set record, ready to be a game file's event-set record.
[[nodiscard]] bool writeEventSetRecord(const EventSetDescription &set, uint32_t formatVersion,
                                       std::vector<uint8_t> &out);

}  // namespace tessary
