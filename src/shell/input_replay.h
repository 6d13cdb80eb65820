#pragma once
// Replayed input: events read from a file and queued just before the frame they name.

#include <SDL/SDL.h>

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace tessary {

struct ReplayEvent {
    uint32_t frame = 0;
    SDL_Event event{};
};

class InputReplay {
public:
    // Reads lines of "FRAME key-down KEY", "FRAME key-up KEY", "FRAME mouse-move X Y",
    // "FRAME mouse-down BUTTON X Y", "FRAME mouse-up BUTTON X Y" and "FRAME quit".
    // Empty lines and lines starting with '#' are skipped. On a bad line returns false with `error`.
    bool parse(std::istream &in, std::string &error);
    bool load(const std::string &path, std::string &error);

    // Queues the events of frame `frame` (frames count from 1) that are not queued yet; true when any were.
    bool queueFor(uint32_t frame);

    const std::vector<ReplayEvent> &events() const { return events_; }

private:
    std::vector<ReplayEvent> events_;
    size_t next_ = 0;
};

}  // namespace tessary
