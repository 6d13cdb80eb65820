#pragma once
// Writes resource archives: any version text, each entry stored raw or compressed.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/decompress.h"
#include "data/rt_string.h"
#include "data/stream.h"

namespace tessary {

struct ArchiveEntrySpec {
    RtString name;  // the index name
    uint32_t kind = 0;
    std::vector<uint8_t> payload;  // name, id and the kind's data, as the reader expects them
    bool compress = false;
    DecompressMethod method = DecompressMethod::Nrv2b;
};

class ArchiveWriter {
public:
    explicit ArchiveWriter(RtString version = RtString("2.1.5"), std::string magic = "TSYI");

    void add(ArchiveEntrySpec entry) { entries_.push_back(std::move(entry)); }
    // The stored-string state the player reads this archive's index under.
    StoredStringState nameState() const;
    // The archive as it stands at `basePosition` of its stream (index positions are absolute).
    // A compressed entry that its method cannot encode, or that would not shrink, is stored raw.
    std::vector<uint8_t> write(uint32_t basePosition = 0) const;

    uint32_t headerValues[3] = {0, 0, 0};

private:
    RtString version_;
    std::string magic_;
    std::vector<ArchiveEntrySpec> entries_;
};

// Payloads of the archive's own data kinds; `names` is the stored-string state the player will be
// under when it loads them (the one the game file leaves in a container).
std::vector<uint8_t> textDataPayload(const RtString &name, uint32_t id, const RtString &text,
                                     const StoredStringState &names);
std::vector<uint8_t> binaryDataPayload(const RtString &name, uint32_t id, std::span<const uint8_t> bytes,
                                       const StoredStringState &names);

}  // namespace tessary
