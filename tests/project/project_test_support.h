#pragma once
// Scratch folders, small project folders written by a test, and the pack / unpack steps the tests
// chain, through the library and through the built tool.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "project/game_build.h"
#include "project/project_error.h"

namespace tessary::test {

// A fresh folder under the build tree for one test, removed when the test ends.
class Scratch {
public:
    explicit Scratch(const std::string &name);
    ~Scratch();
    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

std::filesystem::path fixtureProject(const std::string &name);

void writeText(const std::filesystem::path &path, const std::string &text);
void writeBytes(const std::filesystem::path &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> readBytes(const std::filesystem::path &path);
// Every file below `folder` by relative path, for comparing trees.
std::map<std::string, std::vector<uint8_t>> readTree(const std::filesystem::path &folder);

// Packs through the library: the ".dat" bytes, or empty with `error` set.
std::vector<uint8_t> packFolder(const std::filesystem::path &folder, ProjectError &error, uint32_t formatVersion = 0);
// Unpacks a container file into a new project folder; false with `error` set.
bool unpackFile(const std::filesystem::path &game, const std::filesystem::path &folder, ProjectError &error);

struct CommandRun {
    int status = -1;
    std::string err;
};
// Runs a program with the arguments (already quoted as needed), capturing standard error.
CommandRun runCommand(const std::string &program, const std::string &arguments, const std::filesystem::path &scratch);

}  // namespace tessary::test
