#include "actors/timer_scheduler.h"

#include <algorithm>
#include <cmath>

#include "data/game_clock.h"

namespace tessary {

namespace {

constexpr double kRandomMax = 32767;

// Saturating, so a wild interval from a script or a file never overflows.
int64_t randomBetween(int32_t random, int32_t low, int32_t high) {
    double unit = double(random) / kRandomMax;
    return int64_t(std::trunc(unit * (double(high) - double(low)))) + low;
}

// An interval below one millisecond would never let the clock move on between expiries.
uint32_t atLeastOneMs(int64_t ms) { return uint32_t(std::clamp<int64_t>(ms, 1, INT32_MAX)); }

bool reached(uint32_t now, uint32_t due) { return int32_t(now - due) >= 0; }

}  // namespace

TimerDefinition timerDefinition(const KeyedTable<RtString, TimerRecord> &timers, const RtString &name) {
    TimerDefinition definition;
    if (const TimerRecord *record = timers.find(name)) {
        definition.firstInterval = record->firstInterval;
        definition.secondInterval = record->secondInterval;
        definition.repeatCount = record->repeatCount;
        definition.kind = record->type == kRandomTimer ? kRandomTimer : kRegularTimer;
    }
    return definition;
}

TimerScheduler::TimerScheduler(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return gameClock().now(); };
}

uint32_t TimerScheduler::nextInterval(const ActorTimer &timer) const {
    if (timer.kind != kRandomTimer || !events_) return atLeastOneMs(timer.maxInterval);
    return atLeastOneMs(randomBetween(events_->randomNumber(), timer.minInterval, timer.maxInterval));
}

uint32_t TimerScheduler::createTimer(ActorSerial actor, ActorEventSet &set, const RtString &name, int32_t milliseconds,
                                     const TimerDefinition &definition) {
    RtString key = timerKey(name, actor);
    if (set.timerKeys.contains(key)) return 0;
    ActorTimer timer;
    timer.serviceId = ++lastId_;
    timer.actor = actor;
    timer.name = name;
    timer.maxInterval = milliseconds;
    timer.minInterval = definition.secondInterval;
    timer.remaining = definition.repeatCount;
    timer.kind = definition.kind;
    timer.dueAt = clock_() + nextInterval(timer);
    // The recorded interval is what the entry point answers with, and 0 would end the timer.
    set.timerIds.insert(timer.serviceId, TimerIdEntry{name, atLeastOneMs(milliseconds)});
    set.timerKeys.insert(key, timer.serviceId);
    uint32_t id = timer.serviceId;
    live_.emplace(id, std::move(timer));
    return id;
}

void TimerScheduler::destroyTimer(ActorSerial actor, ActorEventSet &set, const RtString &name) {
    RtString key = timerKey(name, actor);
    const uint32_t *id = set.timerKeys.find(key);
    if (!id) return;
    uint32_t serviceId = *id;
    set.timerKeys.erase(key);
    set.timerIds.erase(serviceId);
    live_.erase(serviceId);
}

void TimerScheduler::destroyActorTimers(ActorSerial actor, ActorEventSet *set) {
    for (uint32_t id : timersOf(actor)) removeTimer(id, set);
}

void TimerScheduler::removeTimer(uint32_t serviceId, ActorEventSet *set) {
    auto found = live_.find(serviceId);
    if (found == live_.end()) return;
    if (set) {
        // The key may name a newer timer of the same name by now; that one stays.
        RtString key = timerKey(found->second.name, found->second.actor);
        if (const uint32_t *mapped = set->timerKeys.find(key); mapped && *mapped == serviceId)
            set->timerKeys.erase(key);
        set->timerIds.erase(serviceId);
    }
    live_.erase(found);
}

void TimerScheduler::deleteTimer(uint32_t serviceId) {
    auto found = live_.find(serviceId);
    if (found == live_.end()) return;
    removeTimer(serviceId, events_ ? events_->eventSetOf(found->second.actor) : nullptr);
}

uint32_t TimerScheduler::expire(uint32_t serviceId) {
    auto found = live_.find(serviceId);
    if (found == live_.end() || !events_) return 0;
    ActorSerial actor = found->second.actor;
    // Timers are only made for actors with an event set, which they keep while they live: no set
    // means the actor is gone without its timers having been taken down with it.
    if (!events_->eventSetOf(actor)) {
        live_.erase(found);
        return 0;
    }
    uint32_t next = nextInterval(found->second);
    if (events_->processedPerFrame(actor)) {
        uint32_t recorded = events_->deliverTimer(actor, serviceId);
        // The Timer actions may have destroyed this timer (or its actor): it is not armed again.
        found = live_.find(serviceId);
        if (found == live_.end()) return 0;
        ActorTimer &timer = found->second;
        bool ended = recorded == 0;
        if (timer.remaining != kTimerRepeatForever) {
            if (timer.remaining > 1)
                --timer.remaining;
            else
                ended = true;
        }
        if (ended) {
            deleteTimer(serviceId);
            return 0;
        }
    }
    // Never more often than once per frame.
    int rate = std::max(events_->gameRate(), 1);
    return std::max<uint32_t>(next, uint32_t(1000 / rate));
}

void TimerScheduler::runDue() {
    if (live_.empty() || !events_) return;
    uint32_t now = clock_();
    std::vector<std::pair<uint32_t, uint32_t>> due;  // (how late, id): the earliest first
    for (const auto &[id, timer] : live_)
        if (reached(now, timer.dueAt)) due.emplace_back(now - timer.dueAt, id);
    std::sort(due.begin(), due.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto &[late, id] : due) {
        // An earlier callback may have deleted this timer, or replaced it with a new one.
        auto found = live_.find(id);
        if (found == live_.end() || !reached(now, found->second.dueAt)) continue;
        uint32_t next = expire(id);
        found = live_.find(id);
        if (found == live_.end()) continue;
        if (next == 0)
            deleteTimer(id);
        else
            found->second.dueAt = now + next;
    }
}

const ActorTimer *TimerScheduler::timer(uint32_t serviceId) const {
    auto found = live_.find(serviceId);
    return found == live_.end() ? nullptr : &found->second;
}

std::vector<uint32_t> TimerScheduler::timersOf(ActorSerial actor) const {
    std::vector<uint32_t> ids;
    for (const auto &[id, timer] : live_)
        if (timer.actor == actor) ids.push_back(id);
    return ids;
}

}  // namespace tessary
