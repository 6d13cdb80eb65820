#pragma once
// Runs one action: with its event actor and collide actor current for as long as it runs (actions
// raise events that run actions, so the previous pair is kept on a stack), queued instead when it
// waits for animation frames, and for a Conditional Action the chain of actions that belong to it.

#include <utility>
#include <vector>

#include "actors/event_delivery.h"

namespace tessary {

// The operations behind the action kinds; the actor model provides them.
class ActionOperations {
public:
    virtual ~ActionOperations() = default;
    // Calls the operation of the action's kind with the current event and collide actors.
    virtual void perform(ActorEventSet &set, ActionRecord &action) = 0;
    // Runs a Conditional Action's script; its result decides whether the chain runs.
    virtual bool runConditionalScript(const ActionRecord &action) = 0;
    virtual void queueWaitingAction(ActorSerial actor, ActionRecord &action) = 0;
};

class ActionExecutor final : public ActionRunner {
public:
    explicit ActionExecutor(ActionOperations &operations) : operations_(operations) {}

    void execute(ActorEventSet &set, ActionRecord &action, ActorSerial eventActor, ActorSerial collideActor,
                 bool forced, bool fromQueue) override;

    ActorSerial eventActor() const { return eventActor_; }
    ActorSerial collideActor() const { return collideActor_; }

private:
    void runConditionalChain(ActorEventSet &set, const ActionRecord &conditional);

    ActionOperations &operations_;
    ActorSerial eventActor_ = kNoActor;
    ActorSerial collideActor_ = kNoActor;
    std::vector<std::pair<ActorSerial, ActorSerial>> saved_;
};

}  // namespace tessary
