// A container as `tessary-tool unpack` reads it: every archive entry, the game file and its records
// and the embedded files read with the player's readers, then each section describes its part
// as game.json and the files it names (kept in memory; nothing is written). What comes out must be
// a game.json that the project schema accepts, so that pack can read it back.
//
// Input: the container (an executable with the game appended, or a ".dat" file).

#include "fuzz_support.h"

#include "fuzz_scratch.h"
#include "json_check.h"
#include "project/game_contents.h"
#include "project/project_error.h"
#include "project/project_folder.h"
#include "project/project_unpack.h"
#include "project/schema_check.h"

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
    if (readGameContents(path.string(), contents, error) && unpackGame(contents, files, error)) {
        const std::vector<uint8_t> *text = files.find("game.json");
        if (!text) __builtin_trap();
        nlohmann::json game;
        if (!parseJson(*text, game) || !checkAgainstSchema(game, error)) __builtin_trap();
    }
    resetReaderState();
    return 0;
}
