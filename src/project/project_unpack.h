#pragma once
// Unpacking a game into a project folder: every section writes its part of game.json and its
// files, and the folder appears only once all of it is ready.

#include <filesystem>
#include <string>

#include "project/game_build.h"
#include "project/project_error.h"
#include "project/project_folder.h"

namespace tessary {

// Fills `files` with game.json and every file it names.
[[nodiscard]] bool unpackGame(const GameContents &contents, ProjectFiles &files, ProjectError &error);

// Writes the files into a new folder `target` (absent or empty), through a temporary folder beside
// it that is renamed at the end. Nothing is written anywhere else.
[[nodiscard]] bool writeProjectFolder(const std::filesystem::path &target, const ProjectFiles &files,
                                      std::string &reason);

}  // namespace tessary
