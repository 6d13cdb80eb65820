#include "shell/game_switch.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "data/data_file.h"
#include "data/embedded_file.h"
#include "render/sprite_engine.h"
#include "shell/game_runtime.h"
#include "shell/runtime_game_host.h"

namespace tessary {

namespace {

bool refuse(const RtString &name, const std::string &reason) {
    std::fprintf(stderr, "cannot switch to the game %s: %s\n", name.c_str(), reason.c_str());
    return false;
}

bool switchEmbedded(GameRuntime &runtime, RuntimeGameHost &host, const RtString &name) {
    // Everything that reads the old container goes before the archive that owns its stream: the
    // music and its worker, the game's records, the embedded files.
    runtime.setGameMode(false, false);
    runtime.unloadGame();
    ResourceArchive &archive = host.resourceArchive();
    forgetEmbeddedContainer(archive.ownedStream());
    if (SpriteEngine *engine = SpriteEngine::current())
        engine->resetResources();
    else
        archive.unload();
    LoadResult loaded = loadEmbeddedGame(name, host);
    if (!loaded) return refuse(name, loaded.reason());
    // Nothing of that name beside the program: there is no game to run.
    if (!runtime.gameMode()) return refuse(name, "no such game");
    return true;
}

bool switchFile(GameRuntime &runtime, const RtString &name) {
    SDL_RWops *probe = openDataFile(name, "rb");
    if (!probe) return refuse(name, "no such game");
    SDL_RWclose(probe);
    runtime.setGameMode(false, false);
    // A game file that does not load leaves the empty game running.
    if (LoadResult loaded = runtime.loadGameFile(name); !loaded)
        std::fprintf(stderr, "cannot load the game %s: %s\n", name.c_str(), loaded.reason().c_str());
    runtime.setGameMode(true, true);
    return true;
}

}  // namespace

bool switchGame(GameRuntime &runtime, RuntimeGameHost &host) {
    RtString name = runtime.pendingGameName;
    runtime.pendingGameName = RtString();
    char previous[PATH_MAX];
    bool haveCurrent = getcwd(previous, sizeof previous) != nullptr;
    if (!runtime.gameDirectory.empty()) {
        // A directory that has gone away leaves the working directory as it is.
        [[maybe_unused]] int changed = chdir(runtime.gameDirectory.c_str());
    }
    bool ok = runtime.embedded() ? switchEmbedded(runtime, host, name) : switchFile(runtime, name);
    if (haveCurrent) {
        [[maybe_unused]] int back = chdir(previous);
    }
    // Keys held in the old game do not stay down in the new one.
    runtime.keyboard().releaseAll();
    return ok;
}

}  // namespace tessary
