#pragma once
// What the fuzz targets share: SDL's dummy drivers, a stream over the input, and the process-wide
// reader state put back between inputs so that every input runs as if it were the first.

#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/stream.h"

namespace tessary::fuzz {

// Video is needed for the window icon and the screen the runtime draws to; audio stays off.
inline void startDummySdl() {
    static const bool started = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == 0 && SDL_SetVideoMode(64, 48, 32, 0) != nullptr;
    }();
    if (!started) std::abort();
}

// A read-only stream over a copy of the input (SDL refuses a stream of size 0, so one spare byte
// is kept past the end that the stream never shows).
class InputStream {
public:
    InputStream(const uint8_t *data, size_t size) : bytes_(data, data + size) {
        bytes_.push_back(0);
        stream_.reset(SDL_RWFromConstMem(bytes_.data(), int(size)));
    }
    SDL_RWops *get() const { return stream_.get(); }
    RWopsPtr take() { return std::move(stream_); }
    bool ok() const { return stream_ != nullptr; }

private:
    std::vector<uint8_t> bytes_;
    RWopsPtr stream_;
};

inline void resetReaderState() {
    storedStringState() = StoredStringState{};
    SDL_ClearError();
}

}  // namespace tessary::fuzz
