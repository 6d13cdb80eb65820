#pragma once
// The order a caller walks actors in, learnt from its previous round. The frame's walks (every
// actor's update, the collision set's tests, the anterior positions) repeat in the same order frame
// after frame, so the model can ask for the memory of the actors it will be given next while it
// works on the current one: with thousands of actors, each lying apart from the others, waiting for
// that memory is most of a walk's time.

#include <cstddef>
#include <vector>

#include "game/actor_registry.h"

namespace tessary {

class WalkOrder {
public:
    // Notes that `serial` is walked now. A walk that comes back to its first actor starts a round.
    void record(ActorSerial serial) {
        if (!current_.empty() && (serial == current_.front() || current_.size() > 2 * previous_.size() + 64)) {
            previous_.swap(current_);
            current_.clear();
            cursor_ = 0;
        }
        current_.push_back(serial);
        // An actor deleted since the last round is stepped over.
        if (cursor_ + 1 < previous_.size() && previous_[cursor_] != serial && previous_[cursor_ + 1] == serial)
            ++cursor_;
        matched_ = cursor_ < previous_.size() && previous_[cursor_] == serial;
        if (matched_) ++cursor_;
    }
    // The actor `steps` places after the one just recorded, when the walk follows the last round.
    ActorSerial ahead(size_t steps) const {
        size_t at = cursor_ - 1 + steps;
        return matched_ && at < previous_.size() ? previous_[at] : kNoActor;
    }

private:
    std::vector<ActorSerial> previous_;
    std::vector<ActorSerial> current_;
    size_t cursor_ = 0;
    bool matched_ = false;
};

// Asks for `lines` cache lines from `address` on; nothing is read now.
inline void prefetchLines(const void *address, int lines) {
    const char *p = static_cast<const char *>(address);
    for (int i = 0; i < lines; ++i) __builtin_prefetch(p + 64 * i);
}

}  // namespace tessary
