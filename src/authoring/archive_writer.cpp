/*
 * Builds a resource archive image in memory: a header of magic, version string and header values.
 * For the indexed magic only, an index of names with absolute record offsets follows, then the
 * entry records. Names go through the stored-string writer with flags from the archive version's
 * rule, and each payload is stored compressed only when that saves bytes. The payload helpers at
 * the end build text and binary data entries in the same name encoding.
 */
#include "authoring/archive_writer.h"

#include "authoring/packed_block_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/resource_archive.h"

namespace tessary {

namespace {

void append(std::vector<uint8_t> &out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void putU32(std::vector<uint8_t> &out, uint32_t value) {
    // Little-endian, lowest byte first.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> nameBytes(const RtString &name, const StoredStringState &state) {
    MemoryWriteStream stream;
    writeNameFor(stream.rw(), name, state);
    return stream.take();
}

// Kind, stored size, raw size, then the stored payload.
std::vector<uint8_t> entryRecord(const ArchiveEntrySpec &entry) {
    std::vector<uint8_t> stored;
    // A failed compression, or one that does not shrink the payload, stores the raw bytes, so the
    // stored size then equals the raw size.
    bool compressed =
        entry.compress && compressBlock(entry.method, entry.payload, stored) && stored.size() < entry.payload.size();
    std::span<const uint8_t> data =
        compressed ? std::span<const uint8_t>(stored) : std::span<const uint8_t>(entry.payload);
    std::vector<uint8_t> record;
    putU32(record, entry.kind);
    putU32(record, uint32_t(data.size()));
    putU32(record, uint32_t(entry.payload.size()));
    append(record, data);
    return record;
}

}  // namespace

ArchiveWriter::ArchiveWriter(RtString version, std::string magic)
    : version_(std::move(version)), magic_(std::move(magic)) {}

StoredStringState ArchiveWriter::nameState() const {
    ArchiveVersionRule rule = archiveVersionRule(version_);
    StoredStringState state;
    state.lengthPrefixed = rule.lengthPrefixed;
    state.scrambled = rule.scrambled;
    state.archiveFormatIndex = rule.formatIndex;
    state.gameFormatVersion = 0;
    return state;
}

std::vector<uint8_t> ArchiveWriter::write(uint32_t basePosition) const {
    std::vector<uint8_t> out(magic_.begin(), magic_.end());
    // Pads a short magic with zeros, or cuts a long one, to exactly four bytes.
    out.resize(4, 0);
    append(out, std::span(reinterpret_cast<const uint8_t *>(version_.c_str()), size_t(version_.length())));
    out.push_back(0);
    for (uint32_t value : headerValues) putU32(out, value);
    if (magic_ != "TSYI") return out;

    StoredStringState state = nameState();
    std::vector<std::vector<uint8_t>> names, records;
    // The index starts with two u32s: the game file position and the entry count.
    size_t indexSize = 8;
    for (const ArchiveEntrySpec &entry : entries_) {
        names.push_back(nameBytes(entry.name, state));
        records.push_back(entryRecord(entry));
        indexSize += names.back().size() + 4;
    }
    size_t recordsSize = 0;
    for (const auto &record : records) recordsSize += record.size();

    // This is the first record's absolute offset. For example, base 0, a 20-byte header and one
    // entry with a 6-byte name give indexSize 8+6+4=18 and position 38.
    uint32_t position = basePosition + uint32_t(out.size() + indexSize);
    putU32(out, position + uint32_t(recordsSize));  // where the game file begins
    putU32(out, uint32_t(entries_.size()));
    for (size_t i = 0; i < entries_.size(); ++i) {
        append(out, names[i]);
        putU32(out, position);
        position += uint32_t(records[i].size());
    }
    for (const auto &record : records) append(out, record);
    return out;
}

std::vector<uint8_t> textDataPayload(const RtString &name, uint32_t id, const RtString &text,
                                     const StoredStringState &names) {
    MemoryWriteStream stream;
    writeNameFor(stream.rw(), name, names);
    writeU32(stream.rw(), id);
    writeNameFor(stream.rw(), text, names);
    return stream.take();
}

std::vector<uint8_t> binaryDataPayload(const RtString &name, uint32_t id, std::span<const uint8_t> bytes,
                                       const StoredStringState &names) {
    MemoryWriteStream stream;
    writeNameFor(stream.rw(), name, names);
    writeU32(stream.rw(), id);
    writeU32(stream.rw(), uint32_t(bytes.size()));
    // An empty span writes only the zero length.
    if (!bytes.empty()) SDL_RWwrite(stream.rw(), bytes.data(), 1, int(bytes.size()));
    return stream.take();
}

}  // namespace tessary
