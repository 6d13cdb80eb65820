#pragma once
// Actor operations that must wait for the start of the next frame, because the frame that asks
// for them may still be walking the tables they change.

#include <cstdint>
#include <deque>

#include "game/actor_registry.h"

namespace tessary {

// The runtime's own operations. The values are what games and their actions post: they never change.
enum class DeferredCode : int32_t {
    destroy = 123456,
    leaveCollisionSet = 123457,
    startProcessing = 123458,
    stopProcessing = 123459,
};

// The four operations are posted with both codes equal to the operation's code; any other pair is
// handed to the actor's own entry point. The argument identifies the poster and must be set.
struct DeferredOperation {
    uint32_t argument = 0;
    ActorSerial actor = kNoActor;
    int32_t codeA = 0;
    int32_t codeB = 0;
};

inline DeferredOperation deferredOperation(ActorSerial actor, DeferredCode code) {
    return DeferredOperation{actor, actor, int32_t(code), int32_t(code)};
}

class DeferredOperationQueue {
public:
    // Appends; an operation without an argument or an actor is dropped (false).
    bool post(const DeferredOperation &operation);
    // Takes the operation at the front; false when the queue is empty.
    bool take(DeferredOperation &operation);
    void clear() { queue_.clear(); }
    size_t size() const { return queue_.size(); }

private:
    std::deque<DeferredOperation> queue_;
};

}  // namespace tessary
