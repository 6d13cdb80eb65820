// A container as `tessary-tool unpack` reads it: every archive entry, the game file and its records
// and the embedded files read with the player's readers, then each section describes its part
// as game.json and the files it names (kept in memory; nothing is written).
//
// Input: the container (an executable with the game appended, or a ".dat" file).

#include "fuzz_support.h"

#include "fuzz_scratch.h"
#include "project/game_contents.h"
#include "project/project_error.h"
#include "project/project_folder.h"
#include "project/project_unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    startDummySdl();
    resetReaderState();
    std::filesystem::path path = scratchFolder() / "game.dat";
    writeWholeFile(path, data, size);
    GameContents contents;
    ProjectFiles files;
    ProjectError error;
    if (readGameContents(path.string(), contents, error)) (void)unpackGame(contents, files, error);
    resetReaderState();
    return 0;
}
