#pragma once
// The pausable game clock every timed thing reads: SDL's ticks, or a fixed clock that the frame
// loop advances by one frame interval per frame so that headless runs repeat exactly.

#include <atomic>
#include <cstdint>

namespace tessary {

class GameClock {
public:
    // Milliseconds since start, minus the time spent frozen; while frozen, the moment it froze.
    uint32_t now() const;
    void freeze();
    void unfreeze();
    bool frozen() const { return frozen_; }

    // Switches to the fixed source, starting at 0.
    void useFixedSource(bool fixed);
    bool fixedSource() const { return fixed_; }
    // Moves the fixed source on; does nothing for SDL's ticks.
    void advance(uint32_t milliseconds);

private:
    uint32_t source() const;

    bool fixed_ = false;
    std::atomic<uint32_t> fixedTicks_{0};
    uint32_t pausedTotal_ = 0;
    uint32_t frozenAt_ = 0;
    bool frozen_ = false;
};

// The one clock of the process.
GameClock &gameClock();

}  // namespace tessary
