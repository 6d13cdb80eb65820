#pragma once
// Reads everything a container holds, for unpacking: the archive's entries, the game file and its
// records, and the embedded files, using the player's own readers.

#include <string>

#include "project/game_build.h"
#include "project/project_error.h"

namespace tessary {

// `path`: an executable with appended data or a ".dat" file. False with the reason for a file that
// is not a readable container.
[[nodiscard]] bool readGameContents(const std::string &path, GameContents &contents, ProjectError &error);

}  // namespace tessary
