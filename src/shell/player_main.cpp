/*
 * Starts the player by parsing the command line, bringing up SDL and loading an optional input
 * replay. It then sets the clock and event waiting for a fixed clock when asked, runs a session
 * and shuts SDL down. Each early failure returns its own exit code.
 */
#include "shell/player_main.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "data/game_clock.h"
#include "shell/event_wait.h"
#include "shell/input_replay.h"
#include "shell/player_options.h"
#include "shell/player_session.h"

namespace tessary {

namespace {

constexpr int kExitBadUsage = 2;
constexpr int kExitOldSdl = 254;
constexpr int kExitNoSdl = 255;
// NOPARACHUTE stops SDL from installing its own signal handlers.
constexpr Uint32 kInitFlags = SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE;

}  // namespace

int playerMain(int argc, char **argv) {
    PlayerOptions options;
    std::string error;
    if (!parsePlayerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", playerUsage(argc > 0 ? argv[0] : nullptr).c_str());
        return kExitBadUsage;
    }
    if (options.headless) {
        // The dummy video driver replaces any driver named in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // An audio driver named in the environment (the disk writer, say) is kept, so sound can
        // be checked without a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    if (SDL_Linked_Version()->minor < 2) {
        std::fprintf(stderr, "SDL version must be at least 1.2.0");
        return kExitOldSdl;
    }
    if (SDL_Init(kInitFlags) < 0) {
        std::fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        return kExitNoSdl;
    }

    InputReplay replay;
    if (!options.inputPath.empty() && !replay.load(options.inputPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // SDL is already initialised at this point, so it is shut down before returning.
        SDL_Quit();
        return kExitBadUsage;
    }
    gameClock().useFixedSource(options.fixedClock);
    eventWaitHooks().backToBack = options.fixedClock;

    PlayerSession session(options);
    int status = session.run(argc > 0 ? argv[0] : "tessary", replay);
    SDL_Quit();
    return status;
}

}  // namespace tessary
