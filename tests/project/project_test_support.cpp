/*
 * Provides the filesystem and process helpers that the project tests share. Scratch gives each
 * test a fresh folder under the build tree, and the folder is removed again at destruction.
 * packFolder runs the project build and returns container bytes, or an empty vector with error
 * set. unpackFile reads a container, unpacks it and writes the project folder, stopping at the
 * first failing step. runCommand runs a program through the shell and returns its exit status with
 * the stderr text it captured.
 */
#include "project_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "project/game_contents.h"
#include "project/project_pack.h"
#include "project/project_unpack.h"

namespace tessary::test {

namespace fs = std::filesystem;

// Removes anything left under this name first. A test that makes several Scratch objects with the
// same name, one per case, then starts each case with an empty folder.
Scratch::Scratch(const std::string &name) : path_(fs::path(TESSARY_BINARY_DIR) / "test-scratch" / "project" / name) {
    fs::remove_all(path_);
    fs::create_directories(path_);
}

// The error_code overload keeps removal failures from throwing out of the destructor.
Scratch::~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path fixtureProject(const std::string &name) { return fs::path(TESSARY_SOURCE_DIR) / "tests" / "projects" / name; }

void writeText(const fs::path &path, const std::string &text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Parent folders are created, so callers can write into folders that do not exist yet. An existing
// file is truncated, and a failed write is not reported.
void writeBytes(const fs::path &path, const std::vector<uint8_t> &bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as an empty vector.
std::vector<uint8_t> readBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keys are paths relative to the folder. Only regular files are listed, so empty folders do not
// appear in the map.
std::map<std::string, std::vector<uint8_t>> readTree(const fs::path &folder) {
    std::map<std::string, std::vector<uint8_t>> tree;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) tree[fs::relative(entry.path(), folder).string()] = readBytes(entry.path());
    return tree;
}

// A formatVersion of 0 keeps the PackOptions default. Notes from the build are dropped, and a
// failed build returns an empty vector with the reason in error.
std::vector<uint8_t> packFolder(const fs::path &folder, ProjectError &error, uint32_t formatVersion) {
    PackOptions options;
    if (formatVersion) options.formatVersion = formatVersion;
    GameBuild build;
    std::vector<std::string> notes;
    if (!buildProject(folder, options, build, notes, error)) return {};
    return containerBytes(build, {});
}

bool unpackFile(const fs::path &game, const fs::path &folder, ProjectError &error) {
    GameContents contents;
    ProjectFiles files;
    if (!readGameContents(game.string(), contents, error) || !unpackGame(contents, files, error)) return false;
    std::string reason;
    // Reading and unpacking both happen in memory, so a damaged container fails before
    // writeProjectFolder and no folder is created. Only a failure to write reports the folder as
    // the place, with the reason writeProjectFolder gave.
    if (!writeProjectFolder(folder, files, reason)) return error.set(folder.string(), "", reason);
    return true;
}

// Stdout is thrown away, and stderr goes to stderr.txt inside the scratch folder, where it stays
// after the run. A program stopped by a signal, rather than exiting, gives status -1.
CommandRun runCommand(const std::string &program, const std::string &arguments, const fs::path &scratch) {
    fs::path errFile = scratch / "stderr.txt";
    std::string command = "'" + program + "' " + arguments + " >/dev/null 2>'" + errFile.string() + "'";
    int raw = std::system(command.c_str());
    CommandRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    return run;
}

}  // namespace tessary::test
