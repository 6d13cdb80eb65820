// A stand-alone game file, sequential or indexed, loaded through the runtime as the player loads
// one: settings, variables, global code, timers, regions and the name indexes; then the actors at
// start-up are looked up through the indexes and the game is unloaded again.

#include "fuzz_support.h"

#include <memory>

#include "shell/game_runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    startDummySdl();
    // One runtime for the whole run, as one player loads one game after another.
    static GameRuntime *runtime = new GameRuntime();
    resetReaderState();
    InputStream input(data, size);
    if (!input.ok()) return 0;
    if (runtime->loadGameData(input.get(), 0)) {
        std::vector<RtString> keys;
        for (const ActorIndexEntry &entry : runtime->indexes().actorEntries()) keys.push_back(entry.key);
        for (const RtString &key : keys) {
            (void)runtime->indexes().actor(GameFileIndexes::actorNameOfKey(key));
            (void)runtime->findActor(key, false, false, false);
        }
        (void)runtime->findActor(RtString("view"), false, false, true);
    }
    // Unloading forgets the game's stream too.
    runtime->unloadGame();
    return 0;
}
