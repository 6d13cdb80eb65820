#pragma once
// Writes game files in the indexed layout (format versions 9 to 29, with each version's own fields
// and name layout) and in the sequential layout (versions 1 to 8). Records that other parts of the
// game define (event sets, paths, scripts, actors) are bytes the caller supplies.

#include <cstdint>
#include <vector>

#include "data/game_file_format.h"

namespace tessary {

// A named record. In the indexed layout its bytes are placed after the settings and the index entry
// points at them (an entry without bytes gets position 0); the sequential layout writes the bytes in
// place and the name only serves the caller.
struct GameFileRecord {
    RtString name;
    std::vector<uint8_t> bytes;
};

// A game file to write: its tables with whole records, in the order they are stored.
struct GameFileDescription : GameFileTables<GameFileRecord> {
    // The stored-string layout also follows the archive read before the game file in a container.
    int archiveFormatIndex = 0;
};

// The file's bytes; index positions are relative to its first byte, as the format has them.
std::vector<uint8_t> writeGameFile(const GameFileDescription &game);

}  // namespace tessary
