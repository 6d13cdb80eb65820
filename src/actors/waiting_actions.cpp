#include "actors/waiting_actions.h"

#include <algorithm>

namespace tessary {

void WaitingActionQueue::queue(ActionRecord &action, int32_t serial) {
    bool sameDelivery = hasLast_ && lastGroup_ == serial;
    if (!sameDelivery && action.clearsWaitingQueue()) clear();
    entries_.push_back(Entry{&action, serial});
    hasLast_ = true;
    lastGroup_ = serial;
}

void WaitingActionQueue::clear() {
    // During a pass the entries are only marked; the pass is still walking them.
    if (passing_) {
        for (Entry &entry : entries_) entry.cleared = true;
    } else {
        entries_.clear();
    }
    hasLast_ = false;
}

size_t WaitingActionQueue::size() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry &e) { return !e.cleared; }));
}

bool WaitingActionQueue::isDue(const ActionRecord &action, uint16_t frame, const RtString &animation) {
    if (!action.waitsForFrames()) return false;
    RtString wanted = action.text(action_field::waitAnimation);
    if (!wanted.empty() && wanted != animation) return false;
    for (uint8_t i = 0; i < action.waitFrameCount(); ++i)
        if (action.waitFrame(i) == frame) return true;
    return false;
}

void WaitingActionQueue::runDue(uint16_t frame, const RtString &animation,
                                const std::function<void(ActionRecord &)> &run) {
    if (passing_) return;  // a pass started from inside a pass would walk the same entries twice
    passing_ = true;
    // Entries appended while the pass runs wait for the next pass.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].cleared || !isDue(*entries_[i].action, frame, animation)) continue;
        int32_t group = entries_[i].group;
        for (Entry &entry : entries_)
            if (entry.group == group && !entry.cleared) entry.ran = true;
        if (hasLast_ && lastGroup_ == group) hasLast_ = false;  // the group is forgotten
        run(*entries_[i].action);
    }
    passing_ = false;
    sweep();
}

void WaitingActionQueue::sweep() {
    std::erase_if(entries_, [](const Entry &e) { return e.ran || e.cleared; });
}

}  // namespace tessary
