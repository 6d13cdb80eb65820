/*
 * Lays a container out as one byte vector: the program image, the archive written for its own
 * offset, the game file, the embedded files back to back, their name, offset and size table, then
 * a trailer of three positions and a four-byte tag. ContainerLayout reports where each part
 * landed, and containerNameState gives the name rules the table is written under.
 */
#include "authoring/container_writer.h"

#include <cstdio>

#include "authoring/packed_block_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/game_file_format.h"

namespace tessary {

namespace {

// Appends the value low byte first.
void putU32(std::vector<uint8_t> &out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

EmbeddedFileSpec embeddedSound(RtString name, std::span<const uint8_t> bytes, DecompressMethod method) {
    return {std::move(name), packBlock(bytes, method)};
}

EmbeddedFileSpec embeddedFile(RtString name, std::span<const uint8_t> bytes) {
    return {std::move(name), std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

// Starts from the archive's state so its format index carries over, then sets the fields that
// follow the game format version.
StoredStringState containerNameState(const ArchiveWriter &archive, uint32_t gameFormatVersion) {
    StoredStringState state = archive.nameState();
    state.gameFormatVersion = int(gameFormatVersion);
    state.lengthPrefixed = gameFormatVersion >= game_format::kLengthPrefixedNames;
    state.scrambled = gameFormatVersion >= game_format::kScrambledNames;
    return state;
}

std::vector<uint8_t> writeContainer(const ContainerDescription &container, ContainerLayout *layout) {
    ContainerLayout at;
    std::vector<uint8_t> out = container.programImage;
    at.archivePosition = uint32_t(out.size());
    // The archive's index positions are absolute, so it is written knowing its offset in the
    // container.
    std::vector<uint8_t> archive = container.archive.write(at.archivePosition);
    out.insert(out.end(), archive.begin(), archive.end());
    at.gameFilePosition = uint32_t(out.size());
    out.insert(out.end(), container.gameFile.begin(), container.gameFile.end());

    at.filesBase = uint32_t(out.size());
    std::vector<uint32_t> offsets;
    for (const EmbeddedFileSpec &file : container.files) {
        // Table offsets are relative to filesBase, so the first file is at 0.
        offsets.push_back(uint32_t(out.size()) - at.filesBase);
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    }

    at.tablePosition = uint32_t(out.size());
    MemoryWriteStream table;
    writeU32(table.rw(), uint32_t(container.files.size()));
    for (size_t i = 0; i < container.files.size(); ++i) {
        writeNameFor(table.rw(), container.files[i].name, container.tableNames);
        writeU32(table.rw(), offsets[i]);
        writeU32(table.rw(), uint32_t(container.files[i].bytes.size()));
    }
    out.insert(out.end(), table.bytes().begin(), table.bytes().end());

    // The game file position is not in the trailer; it is only reported through `layout`.
    putU32(out, at.archivePosition);
    putU32(out, at.filesBase);
    putU32(out, at.tablePosition);
    out.insert(out.end(), {'T', 'S', 'Y', 'X'});
    if (layout) *layout = at;
    return out;
}

// False if the file cannot be opened, the write is short or closing fails; a failed write can
// leave a partial file behind.
bool writeContainerFile(const std::string &path, const ContainerDescription &container) {
    std::vector<uint8_t> bytes = writeContainer(container);
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace tessary
