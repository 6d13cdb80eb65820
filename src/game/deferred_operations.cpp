/*
 * Keeps actor operations in arrival order: post rejects a zero argument or kNoActor and appends at
 * the back, and take removes from the front.
 */
#include "game/deferred_operations.h"

namespace tessary {

bool DeferredOperationQueue::post(const DeferredOperation &operation) {
    if (operation.argument == 0 || operation.actor == kNoActor) return false;
    queue_.push_back(operation);
    return true;
}

bool DeferredOperationQueue::take(DeferredOperation &operation) {
    if (queue_.empty()) return false;
    operation = queue_.front();
    queue_.pop_front();
    return true;
}

}  // namespace tessary
