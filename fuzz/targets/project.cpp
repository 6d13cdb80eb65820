// A project folder's game.json, packed as `tessary-tool pack` packs it: checked against the schema,
// every section read, global code compiled, the container written. The folder also holds the files
// of the project unpacked from a sample game (pictures, sounds, fonts, scripts, records), so inputs
// may name them. A container the packer writes must read back through the player's readers.
//
// Input: game.json.

#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "fuzz_scratch.h"
#include "project/game_contents.h"
#include "project/project_error.h"
#include "project/project_pack.h"
#include "sample_game.h"

namespace tessary::fuzz {
namespace {

const std::filesystem::path &projectFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = scratchFolder() / "project";
        std::string reason;
        if (!writeSampleProject(path, reason)) {
            std::fprintf(stderr, "the sample project: %s\n", reason.c_str());
            std::abort();
        }
        return path;
    }();
    return folder;
}

void expectReadable(const std::vector<uint8_t> &container) {
    std::filesystem::path path = scratchFolder() / "packed.dat";
    writeWholeFile(path, container.data(), container.size());
    GameContents contents;
    ProjectError error;
    if (!readGameContents(path.string(), contents, error)) {
        std::fprintf(stderr, "the packed game does not read back: %s\n", error.text().c_str());
        std::abort();
    }
}

}  // namespace
}  // namespace tessary::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    startDummySdl();
    resetReaderState();
    const std::filesystem::path &folder = projectFolder();
    writeWholeFile(folder / "game.json", data, size);
    GameBuild build;
    std::vector<std::string> notes;
    ProjectError error;
    if (buildProject(folder, PackOptions{}, build, notes, error)) expectReadable(containerBytes(build, {}));
    resetReaderState();
    return 0;
}
