/*
 * Computes game time from SDL's ticks or the fixed counter, less the time spent frozen;
 * gameClock() returns the one function-local instance.
 */
#include "data/game_clock.h"

#include <SDL/SDL.h>

namespace tessary {

uint32_t GameClock::source() const { return fixed_ ? fixedTicks_.load() : SDL_GetTicks(); }

uint32_t GameClock::now() const { return frozen_ ? frozenAt_ : source() - pausedTotal_; }

void GameClock::freeze() {
    if (frozen_) return;
    frozenAt_ = now();
    frozen_ = true;
}

void GameClock::unfreeze() {
    if (!frozen_) return;
    frozen_ = false;
    // Assigned, not added, because frozenAt_ already leaves out earlier pauses: frozen at 1000
    // with the source now at 1500 gives 500, so now() resumes at 1000.
    pausedTotal_ = source() - frozenAt_;
}

void GameClock::useFixedSource(bool fixed) {
    fixed_ = fixed;
    fixedTicks_ = 0;
    pausedTotal_ = 0;
    frozen_ = false;
}

void GameClock::advance(uint32_t milliseconds) {
    if (fixed_) fixedTicks_ += milliseconds;
}

GameClock &gameClock() {
    static GameClock clock;
    return clock;
}

}  // namespace tessary
