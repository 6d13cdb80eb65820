/*
 * Waits for the main loop's next event by polling. Each pass pumps SDL and takes one queued event.
 * When none is queued, it runs due timers, then either marks a frame pending (back-to-back) or
 * sleeps a millisecond. Once the shared pending flag is set, it returns a synthetic frame event.
 */
#include "shell/event_wait.h"

#include "shell/frame_signal.h"

namespace tessary {

EventWaitHooks &eventWaitHooks() {
    static EventWaitHooks hooks;
    return hooks;
}

bool waitForEvent(SDL_Event &event) {
    EventWaitHooks &hooks = eventWaitHooks();
    FrameSignal &signal = frameSignal();
    for (;;) {
        SDL_PumpEvents();
        int taken = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS);
        if (taken < 0) return false;
        if (taken > 0) return true;

        if (hooks.runDueTimers) hooks.runDueTimers();
        if (hooks.backToBack) {
            // Back to back, a frame is pending on every empty pass while frames are enabled;
            // runFrame disables them while it runs.
            if (signal.enabled.load()) signal.pending.store(1);
        } else {
            SDL_Delay(1);
        }
        if (signal.pending.load()) {
            // When the hook queued events, the loop goes round so they are taken first; pending
            // stays set, so the frame comes after them.
            if (hooks.beforeFrame && hooks.beforeFrame()) continue;
            SDL_Event frame{};
            frame.type = kFrameEventType;
            frame.user.type = kFrameEventType;
            event = frame;
            return true;
        }
    }
}

bool MotionFilter::isRepeat(const SDL_Event &event) {
    if (event.type != SDL_MOUSEMOTION) return false;
    if (event.motion.x == lastX_ && event.motion.y == lastY_) return true;
    lastX_ = event.motion.x;
    lastY_ = event.motion.y;
    return false;
}

}  // namespace tessary
