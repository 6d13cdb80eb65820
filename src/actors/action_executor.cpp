/*
 * Runs actions for the event system. execute saves the current event and collide actors on saved_
 * and sets the new pair. It then takes one of four paths and restores the pair, so an event raised
 * by a nested action leaves the outer pair intact.
 */
#include "actors/action_executor.h"

namespace tessary {

void ActionExecutor::execute(ActorEventSet &set, ActionRecord &action, ActorSerial eventActor, ActorSerial collideActor,
                             bool forced, bool fromQueue) {
    saved_.emplace_back(eventActor_, collideActor_);
    eventActor_ = eventActor;
    collideActor_ = collideActor;
    if (action.conditionalMember() && !forced) {
        // Runs only through the Conditional Action before it.
    } else if (!fromQueue && action.waitsForFrames()) {
        operations_.queueWaitingAction(eventActor, action);
    } else if (action.kind() == ActionKind::conditionalAction) {
        if (operations_.runConditionalScript(action)) runConditionalChain(set, action);
    } else {
        operations_.perform(set, action);
    }
    std::tie(eventActor_, collideActor_) = saved_.back();
    saved_.pop_back();
}

void ActionExecutor::runConditionalChain(ActorEventSet &set, const ActionRecord &conditional) {
    const auto &actions = set.actions();
    for (size_t i = size_t(conditional.positionInSet) + 1; i < actions.size(); ++i) {
        ActionRecord &next = *actions[i];
        // The chain ends at the next Conditional Action or at the first non-member. Members run
        // forced, because execute skips them otherwise.
        if (next.kind() == ActionKind::conditionalAction || !next.conditionalMember()) break;
        execute(set, next, eventActor_, collideActor_, true, false);
    }
}

}  // namespace tessary
