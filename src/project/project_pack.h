#pragma once
// Packing a project folder: game.json checked against the schema, every section turned into the
// writers' input, global code compiled, and the container's bytes written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "project/game_build.h"
#include "project/project_error.h"
#include "project/project_section.h"

namespace tessary {

struct PackOptions {
    // Writes this game file version (9 to 29) and its matching archive version instead of the project's.
    std::optional<uint32_t> formatVersion;
    PackProgress *progress = nullptr;
    // Scripts that draw a compiler message are kept (as notes) instead of failing the pack, for games
    // that show what the player does with them.
    bool keepFailingScripts = false;
};

// Reads and checks the project; `notes` receives compiler warnings.
[[nodiscard]] bool buildProject(const std::filesystem::path &folder, const PackOptions &options, GameBuild &build,
                                std::vector<std::string> &notes, ProjectError &error);

// The container: the program image (empty for a ".dat" file), then the game's data.
std::vector<uint8_t> containerBytes(const GameBuild &build, std::vector<uint8_t> programImage);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so that a failure
// never leaves a partial file; `executable` adds the execute bits. False with the reason.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path &path, const std::vector<uint8_t> &bytes,
                                       bool executable, std::string &reason);

}  // namespace tessary
