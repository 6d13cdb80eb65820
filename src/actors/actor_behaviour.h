#pragma once
// What actors do: their event sets, the delivery of events to them, the actions those events run
// and the operations those actions (and scripts) call. The actor model owns one; it keeps the
// event sets by name and the current event and collide actors.

#include <memory>

#include "actors/action_executor.h"
#include "actors/actor_operations.h"
#include "actors/event_delivery.h"
#include "actors/event_set_table.h"
#include "actors/target_resolution.h"
#include "actors/timer_event_bridge.h"

namespace tessary {

class Actor;
class ActorModel;

class ActorBehaviour final : public ActionOperations, public ActorOperations, public TargetWorld {
public:
    explicit ActorBehaviour(ActorModel &model);
    ~ActorBehaviour() override;

    EventSetTable &eventSets() { return sets_; }
    EventDelivery &delivery() { return delivery_; }
    ActionExecutor &executor() { return executor_; }
    TimerEvents &timerEvents() { return *timerBridge_; }
    EventActors current() const { return {executor_.eventActor(), executor_.collideActor()}; }

    // The set of the actor's name: registered, else read at its index position; the actor and
    // every other actor of the name without one take it.
    void attachEventSet(Actor &actor, bool createIfMissing = false);
    // The actor shares another's set (Create Actor copies).
    void shareEventSet(Actor &actor, ActorEventSet *set);
    void releaseEventSet(Actor &actor);
    // The actor as events see it: its set (attached late when its name's set came after it) and
    // its mask, less the events a stored actor only takes while it runs in an embedded game.
    EventTarget targetOf(Actor &actor);
    EventTarget targetOf(ActorSerial actor);

    // Events raised on actors.
    void raise(Actor &actor, EventKind kind);
    void raiseCreate(Actor &actor);
    void raiseDestroy(Actor &actor);
    void keyDown(Actor &actor, int32_t key, bool repeat);
    void keyUp(Actor &actor, int32_t key);
    bool mouseDown(Actor &actor, uint8_t button);
    void mouseUp(Actor &actor, uint8_t button);
    void animationFinish(Actor &actor);
    void pathFinish(Actor &actor);
    void activation(Actor &receiver, const RtString &senderClone);
    void runWaitingActions(Actor &actor);

    // ActorCount: active actors of a name; for a clone name that is no actor name, 1 when it exists.
    int actorCount(const RtString &name);

    // ---- ActionOperations ----
    void perform(ActorEventSet &set, ActionRecord &action) override;
    bool runConditionalScript(const ActionRecord &action) override;
    void queueWaitingAction(ActorSerial actor, ActionRecord &action) override;

    // ---- TargetWorld ----
    const ActorRegistry &registry() override;
    bool isActive(ActorSerial actor) override;
    ActorSerial parentOf(ActorSerial actor) override;
    ActorSerial creatorOf(ActorSerial actor) override;
    ActorSerial axis() override;
    ActorSerial view() override;
    ActorSerial findClone(const RtString &cloneName) override;

    // ---- ActorOperations ----
    int changeAnimation(const RtString &target, const RtString &animation, int state) override;
    int changeAnimationDirection(const RtString &target, int state) override;
    int changePath(const RtString &target, const RtString &path, int axis) override;
    int collisionState(const RtString &target, int state) override;
    int changeTransparency(const RtString &target, double transparency) override;
    int changeParent(const RtString &target, const RtString &parent) override;
    int changeCursor(const RtString &target, const RtString &image, int framesAcross, int framesDown, int hotSpotX,
                     int hotSpotY) override;
    int createTimer(const RtString &target, const RtString &timer, int milliseconds) override;
    int destroyTimer(const RtString &timer) override;
    int destroyActor(const RtString &name) override;
    ActorSerial createActor(const RtString &actor, const RtString &animation, const RtString &parent,
                            const RtString &path, int x, int y, bool absolute) override;
    int playSound(const RtString &file, int volume, int loop, int pan) override;
    int playMusic(const RtString &file, int volume, int loop, int priority) override;
    int visibilityState(const RtString &target, int state) override;
    int followMouse(const RtString &target, int axis) override;
    void runScript(const ActionRecord &action) override;
    void setText(const RtString &target, const RtString &text, const RtString &font, int fontParameterA,
                 int fontParameterB) override;
    int changeZDepth(const RtString &target, double depth) override;
    int eventEnable(const RtString &target, int32_t bit) override;
    int eventDisable(const RtString &target, int32_t bit) override;
    int toAnteriorPosition(const RtString &target) override;
    int moveTo(const RtString &target, double x, double y, double velocity) override;
    int sendActivationEvent(const RtString &cloneName) override;
    RtString eventActorCloneName() override;
    int physicalResponse(int moveType, int massType, double massEventActor, double massCollideActor,
                         double eventVelocityMultiplier, double collideVelocityMultiplier) override;
    int collisionFree(const RtString &target, int x, int y) override;

private:
    TargetActors targets(const RtString &name, TargetRules rules = {});
    int changeEventMask(const RtString &target, int32_t bit, bool enable);
    Actor *createTemplate(const RtString &name, bool &useTemplate);
    bool acceptsFileEvents(const Actor &actor) const;

    ActorModel &model_;
    EventSetTable sets_;
    ActionExecutor executor_;
    EventDelivery delivery_;
    std::unique_ptr<TimerEventBridge> timerBridge_;
};

}  // namespace tessary
