#pragma once
// Writes game containers: the program image, the archive, the game file, the embedded files, their
// table and the trailer. Without a program image the same bytes form a ".dat" file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "authoring/archive_writer.h"
#include "data/decompress.h"
#include "data/rt_string.h"
#include "data/stream.h"

namespace tessary {

struct EmbeddedFileSpec {
    RtString name;               // as the game refers to it, usually with backslashes
    std::vector<uint8_t> bytes;  // as stored: a packed block for sounds, the plain file otherwise
};

// A sound as containers store it: a packed block, compressed when that is smaller.
EmbeddedFileSpec embeddedSound(RtString name, std::span<const uint8_t> bytes, DecompressMethod method);
// Music and every other file: the bytes as they are.
EmbeddedFileSpec embeddedFile(RtString name, std::span<const uint8_t> bytes);

// The stored-string state a container's embedded table is read under: the game file's name rules
// on top of the archive's format index.
StoredStringState containerNameState(const ArchiveWriter &archive, uint32_t gameFormatVersion);

struct ContainerDescription {
    std::vector<uint8_t> programImage;  // empty for a ".dat" file
    ArchiveWriter archive;
    std::vector<uint8_t> gameFile;
    std::vector<EmbeddedFileSpec> files;
    // How the embedded table's names are written; see containerNameState.
    StoredStringState tableNames;
};

struct ContainerLayout {
    uint32_t archivePosition = 0;
    uint32_t gameFilePosition = 0;
    uint32_t filesBase = 0;
    uint32_t tablePosition = 0;
};

std::vector<uint8_t> writeContainer(const ContainerDescription &container, ContainerLayout *layout = nullptr);
bool writeContainerFile(const std::string &path, const ContainerDescription &container);

}  // namespace tessary
