/*
 * Implements the guard as an SDL_RWops whose callbacks reach the GuardedReadStream through the
 * RWops's data slot and forward to the inner stream. Reading through rw() marks the stream
 * truncated on the first short read. Counts are checked against a size measured once at
 * construction. Only the first failure's message is kept, and it also becomes the SDL error.
 */
#include "data/guarded_read_stream.h"

namespace tessary {

struct GuardedReadStreamOps {
    static GuardedReadStream *self(SDL_RWops *rw) { return static_cast<GuardedReadStream *>(rw->hidden.unknown.data1); }

    static int seek(SDL_RWops *rw, int offset, int whence) { return SDL_RWseek(self(rw)->inner_, offset, whence); }
    static int read(SDL_RWops *rw, void *ptr, int size, int maxnum) {
        GuardedReadStream *s = self(rw);
        int got = SDL_RWread(s->inner_, ptr, size, maxnum);
        // Only a short read of a nonzero request counts, and truncation is flagged just once.
        if (got < maxnum && size > 0 && maxnum > 0 && !s->truncated_) {
            s->truncated_ = true;
            s->noteReason("Unexpected end of game data");
        }
        return got < 0 ? 0 : got;
    }
    static int write(SDL_RWops *, const void *, int, int) { return 0; }
    static int close(SDL_RWops *) { return 0; }
};

GuardedReadStream::GuardedReadStream(SDL_RWops *inner) : inner_(inner), rw_(SDL_AllocRW()) {
    rw_->seek = GuardedReadStreamOps::seek;
    rw_->read = GuardedReadStreamOps::read;
    rw_->write = GuardedReadStreamOps::write;
    rw_->close = GuardedReadStreamOps::close;
    rw_->hidden.unknown.data1 = this;
    // Measures the size by seeking to the end, then restores the position so reading starts where
    // the caller left it.
    int here = SDL_RWtell(inner_);
    int end = SDL_RWseek(inner_, 0, RW_SEEK_END);
    size_ = end < 0 ? 0 : end;
    SDL_RWseek(inner_, here, RW_SEEK_SET);
}

GuardedReadStream::~GuardedReadStream() { SDL_FreeRW(rw_); }

int64_t GuardedReadStream::position() const { return SDL_RWtell(inner_); }

int64_t GuardedReadStream::remaining() const {
    int64_t left = size_ - position();
    return left < 0 ? 0 : left;
}

bool GuardedReadStream::countFits(uint64_t count, uint64_t minBytesEach, const char *what) {
    if (count <= uint64_t(remaining()) / (minBytesEach ? minBytesEach : 1)) return true;
    fail(what);
    return false;
}

void GuardedReadStream::fail(const char *message) {
    noteReason(message);
    failed_ = true;
}

void GuardedReadStream::noteReason(const char *message) {
    // The first failure is the one that explains the others.
    if (!reason_.empty()) return;
    reason_ = message;
    SDL_SetError("%s", message);
}

}  // namespace tessary
