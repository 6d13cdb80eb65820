#pragma once
// The main loop's wait: real events first, then the frame event while a frame is pending.

#include <SDL/SDL.h>

#include <functional>

namespace tessary {

// The frame event: SDL's first user event, carrying no data.
constexpr Uint8 kFrameEventType = SDL_USEREVENT;

struct EventWaitHooks {
    // Runs the actor timers that are due (on the main thread, from the game clock).
    std::function<void()> runDueTimers;
    // Called before a frame event is delivered; returns true when it queued events that must come first.
    std::function<bool()> beforeFrame;
    // Frames run back to back (fixed clock): a frame is pending whenever frames are enabled.
    bool backToBack = false;
};

EventWaitHooks &eventWaitHooks();

// Takes the next event; false on an error of SDL's queue.
bool waitForEvent(SDL_Event &event);

// Drops a mouse-motion event at the same position as the previous one; remembers kept positions.
class MotionFilter {
public:
    bool isRepeat(const SDL_Event &event);

private:
    int lastX_ = -1;
    int lastY_ = -1;
};

}  // namespace tessary
