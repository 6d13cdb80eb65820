#pragma once
// The two flags between the frame timing thread and the main loop. Single bytes: a lost update
// only delays one frame.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tessary {

struct FrameSignal {
    std::atomic<uint8_t> pending{0};
    std::atomic<uint8_t> enabled{0};
};

// The process-wide flags.
FrameSignal &frameSignal();

// The frame timing thread: while frames are enabled it raises the pending flag every interval.
class FrameTimer {
public:
    ~FrameTimer() { stop(); }
    void start(uint32_t intervalMs);
    void stop();
    bool running() const { return thread_.joinable(); }
    uint32_t interval() const { return interval_; }

private:
    void loop(uint32_t intervalMs);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    uint32_t interval_ = 0;
};

// 1000 / trunc(rate * 1.1) milliseconds, at least 2: frames are asked for about 10 % more often
// than the nominal rate. A rate too small to divide by counts as one frame per second.
uint32_t frameIntervalFor(double rate);

}  // namespace tessary
