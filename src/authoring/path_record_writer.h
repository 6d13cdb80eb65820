#pragma once
// Writes motion paths as the game file stores them, for a given format version's name layout.

#include <cstdint>
#include <vector>

#include "actors/motion_path.h"
#include "authoring/game_file_writer.h"
#include "data/stream.h"

namespace tessary {

// The record's bytes, under the stored-string state of the file being written.
std::vector<uint8_t> writePathRecord(const MotionPath &path, const StoredStringState &state);

// The record of a game file of `formatVersion`, named by the path, for GameFileDescription::paths.
GameFileRecord pathFileRecord(const MotionPath &path, uint32_t formatVersion, int archiveFormatIndex = 0);

}  // namespace tessary
