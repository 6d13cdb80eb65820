#pragma once
// Actor timers: each makes an actor receive Timer events after an interval, a number of times or
// for ever, at a regular or a random interval. They run on the main thread from the game clock,
// checked while the main loop waits for events, so a run with the fixed clock repeats exactly and
// paused time never counts. The events themselves reach the actors through TimerEvents.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "actors/event_set.h"
#include "data/game_file_format.h"
#include "data/keyed_table.h"
#include "game/actor_registry.h"

namespace tessary {

constexpr uint8_t kRandomTimer = 1;
constexpr uint8_t kRegularTimer = 2;

// A timer as the game declares it; CreateTimer's own milliseconds replace the first interval.
struct TimerDefinition {
    int32_t firstInterval = 0;
    int32_t secondInterval = 0;  // a random timer's lower bound
    int32_t repeatCount = kTimerRepeatForever;
    uint8_t kind = kRegularTimer;
};

// The game's declaration of `name`; a name it does not declare runs for ever at a regular interval.
TimerDefinition timerDefinition(const KeyedTable<RtString, TimerRecord> &timers, const RtString &name);

struct ActorTimer {
    uint32_t serviceId = 0;
    ActorSerial actor = kNoActor;
    RtString name;
    int32_t maxInterval = 0;
    int32_t minInterval = 0;
    int32_t remaining = kTimerRepeatForever;
    uint8_t kind = kRegularTimer;
    uint32_t dueAt = 0;
};

// What the timers need of the actors and their events.
class TimerEvents {
public:
    virtual ~TimerEvents() = default;
    // The actor's event set; null when the actor has none or is gone.
    virtual ActorEventSet *eventSetOf(ActorSerial actor) = 0;
    virtual bool processedPerFrame(ActorSerial actor) = 0;
    // The actor's timer entry point: the interval its event set records for the timer (0 when the
    // record is gone), after running the Timer actions if the actor's timer events are enabled.
    virtual uint32_t deliverTimer(ActorSerial actor, uint32_t serviceId) = 0;
    // The measured frame rate, capped by the game's own.
    virtual int gameRate() = 0;
    // The game's random number, 0 to 32767.
    virtual int32_t randomNumber() = 0;
};

class TimerScheduler {
public:
    using Clock = std::function<uint32_t()>;
    // Without a clock the game clock is used.
    explicit TimerScheduler(Clock clock = {});

    void setEvents(TimerEvents *events) { events_ = events; }

    // Starts the named timer for one actor, unless that actor runs a timer of that name already.
    // Returns the new timer's service id, or 0 when none was started.
    uint32_t createTimer(ActorSerial actor, ActorEventSet &set, const RtString &name, int32_t milliseconds,
                         const TimerDefinition &definition);
    // Stops the named timer of this actor (and no other actor's timer of that name).
    void destroyTimer(ActorSerial actor, ActorEventSet &set, const RtString &name);
    // The actor is deleted: every timer of it goes, with its entries in `set` (which may be null).
    void destroyActorTimers(ActorSerial actor, ActorEventSet *set);
    // The game is unloaded: every timer goes; the event sets are not touched.
    void clear() { live_.clear(); }

    // Runs the callback of every timer due by now, earliest first, and arms again those that go on.
    void runDue();
    // One expiry: the next interval in ms, or 0 when the timer has ended (it is then deleted).
    uint32_t expire(uint32_t serviceId);

    const ActorTimer *timer(uint32_t serviceId) const;
    std::vector<uint32_t> timersOf(ActorSerial actor) const;
    size_t liveCount() const { return live_.size(); }

private:
    uint32_t nextInterval(const ActorTimer &timer) const;
    // Takes the timer out of the live set and its entries out of `set`.
    void removeTimer(uint32_t serviceId, ActorEventSet *set);
    void deleteTimer(uint32_t serviceId);

    Clock clock_;
    TimerEvents *events_ = nullptr;
    // Ordered by id, so timers due at the same moment fire in the order they were made.
    std::map<uint32_t, ActorTimer> live_;
    uint32_t lastId_ = 0;
};

}  // namespace tessary
