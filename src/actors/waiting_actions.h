#pragma once
// An actor's actions that wait for frames of its animation. The actions one event delivery queues
// form a group of alternatives: the first whose frame comes up runs and the rest of its group is
// dropped (members due at that same frame run too). Running an action may queue or clear actions
// of the same actor; the pass then neither visits what was appended nor runs what was cleared.

#include <cstdint>
#include <functional>
#include <vector>

#include "actors/action_record.h"

namespace tessary {

class WaitingActionQueue {
public:
    // Queues an action run by delivery `serial`. An action of a delivery other than the last
    // queued one's empties the queue first when its clear byte is set.
    void queue(ActionRecord &action, int32_t serial);
    // One pass in order: every action due at `frame` of `animation` runs through `run`.
    void runDue(uint16_t frame, const RtString &animation, const std::function<void(ActionRecord &)> &run);
    void clear();
    size_t size() const;

private:
    struct Entry {
        ActionRecord *action;
        int32_t group;
        bool ran = false;      // it or a member of its group ran: leaves after the pass
        bool cleared = false;  // emptied away: never runs
    };
    static bool isDue(const ActionRecord &action, uint16_t frame, const RtString &animation);
    void sweep();

    std::vector<Entry> entries_;
    bool hasLast_ = false;
    int32_t lastGroup_ = 0;
    bool passing_ = false;
};

}  // namespace tessary
