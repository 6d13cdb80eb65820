#pragma once
// Starts SDL with the dummy drivers for tests that need its event queue or a screen.

#include <SDL/SDL.h>

#include <cstdlib>

namespace tessary::testing {

inline bool startDummySdl() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) == 0 &&
           SDL_SetVideoMode(64, 48, 32, 0) != nullptr;
}

inline void drainEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
}

}  // namespace tessary::testing
