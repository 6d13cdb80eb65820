#pragma once
// Reads through another stream and notices every short read, so that a loader built on the plain
// little-endian and stored-string readers learns that its input ended early, and can check a count
// against the bytes that are left before it loops over it.

#include <SDL/SDL.h>

#include <cstdint>
#include <string>

namespace tessary {

class GuardedReadStream {
public:
    // `inner` is borrowed; positions are those of `inner`.
    explicit GuardedReadStream(SDL_RWops *inner);
    ~GuardedReadStream();
    GuardedReadStream(const GuardedReadStream &) = delete;
    GuardedReadStream &operator=(const GuardedReadStream &) = delete;

    SDL_RWops *rw() const { return rw_; }
    SDL_RWops *inner() const { return inner_; }
    // A read came back short; reason() says so.
    bool truncated() const { return truncated_; }
    // The size of the inner stream, measured once when the guard was made.
    int64_t size() const { return size_; }
    int64_t position() const;
    int64_t remaining() const;
    // True when `count` items of at least `minBytesEach` bytes can still be in the stream; otherwise
    // records `what` as the reason and marks the stream as failed.
    bool countFits(uint64_t count, uint64_t minBytesEach, const char *what);
    // Marks the read as failed; for checks the readers make themselves.
    void fail(const char *message);
    bool failed() const { return truncated_ || failed_; }
    // Why the read failed: the first failure's message, empty while none has happened. It is also
    // set as the SDL error for callers that only see SDL's.
    const std::string &reason() const { return reason_; }

private:
    friend struct GuardedReadStreamOps;
    void noteReason(const char *message);
    SDL_RWops *inner_;
    SDL_RWops *rw_;
    int64_t size_ = 0;
    bool truncated_ = false;
    bool failed_ = false;
    std::string reason_;
};

}  // namespace tessary
