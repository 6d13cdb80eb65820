/*
 * Holds the process-wide frame flags and the thread that raises pending once per interval while
 * frames are enabled. runFrame clears both flags while it runs.
 */
#include "shell/frame_signal.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tessary {

FrameSignal &frameSignal() {
    static FrameSignal signal;
    return signal;
}

uint32_t frameIntervalFor(double rate) {
    double scaled = std::trunc(rate * 1.1);
    // Example: rate 30 gives trunc(33.0) = 33, so 1000 / 33 = 30 ms; rate 1000 or more gives 1000
    // / 1000 = 1, raised to 2.
    if (!(scaled >= 1.0)) scaled = 1.0;  // also catches NaN
    if (scaled > 1000.0) scaled = 1000.0;
    return std::max<uint32_t>(2, 1000u / uint32_t(scaled));
}

void FrameTimer::start(uint32_t intervalMs) {
    // A running thread is joined before a new one starts, so only one loop ever writes the flags.
    stop();
    stopping_ = false;
    interval_ = intervalMs;
    thread_ = std::thread([this, intervalMs] { loop(intervalMs); });
}

void FrameTimer::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FrameTimer::loop(uint32_t intervalMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (frameSignal().enabled.load()) frameSignal().pending.store(1);
        // The predicate lets stop() end the wait at once, not after a full interval.
        wake_.wait_for(lock, std::chrono::milliseconds(intervalMs), [this] { return stopping_; });
    }
}

}  // namespace tessary
