/*
 * Tests WaitingActionQueue, which holds actions waiting for an animation frame and runs them from
 * runDue. Each queue call passes a delivery number. Within one delivery's group, the first action
 * to run removes the rest, except others due at that same frame. A clearing action from a new
 * delivery empties the queue before joining it. runDue takes the current frame and animation name
 * and calls back for each action that runs; the fixture records tags and runs an optional hook so
 * tests can change the queue during a pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_fixtures.h"
#include "actors/waiting_actions.h"

namespace tessary {
namespace {

using namespace test;
using Tags = std::vector<std::string>;

// Builds a waiting move action: execution mode 1, the clear flag, an animation name that may be
// empty, and the frame list stored as 16-bit values two bytes apart from waitFrames onward.
ActionRecord waiting(const char *tag, std::vector<uint16_t> frames, const char *animation = "", bool clear = false) {
    ActionRecord a = tagged(makeAction(EventKind::create, ActionKind::moveTo), tag);
    a.setU8(action_field::executionMode, 1);
    a.setU8(action_field::clearWaitingQueue, clear ? 1 : 0);
    a.setText(action_field::waitAnimation, RtString(animation));
    a.setU8(action_field::waitFrameCount, uint8_t(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) a.setU16(uint16_t(action_field::waitFrames + 2 * i), frames[i]);
    return a;
}

class WaitingActionsTest : public ::testing::Test {
protected:
    void frame(uint16_t n, const char *animation = "walk") {
        // Records each action as it runs, then calls the hook, which may change the queue during
        // the pass.
        queue.runDue(n, RtString(animation), [&](ActionRecord &a) {
            ran.push_back(tagOf(a));
            if (hook) hook(a);
        });
    }
    WaitingActionQueue queue;
    Tags ran;
    std::function<void(ActionRecord &)> hook;
};

TEST_F(WaitingActionsTest, AnActionRunsAtItsFirstFrameAndIsThenGone) {
    ActionRecord a = waiting("a", {3, 7});
    queue.queue(a, 1);
    // Frame 1 is not in the list, so nothing runs until frame 3; the action is then gone, so frame
    // 7 runs nothing.
    frame(1);
    frame(3);
    frame(7);
    EXPECT_EQ(ran, (Tags{"a"}));
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(WaitingActionsTest, ActionsOfOneDeliveryAreAlternatives) {
    ActionRecord early = waiting("early", {2}), late = waiting("late", {5});
    ActionRecord four1 = waiting("four1", {4}), four2 = waiting("four2", {4});
    queue.queue(early, 1);
    // Both join delivery 1; early, running at frame 2, removes late, so frame 5 runs nothing.
    queue.queue(late, 1);
    frame(2);
    frame(5);
    EXPECT_EQ(ran, (Tags{"early"}));
    // Members due at the same frame both run.
    queue.queue(four1, 2);
    queue.queue(four2, 2);
    frame(4);
    EXPECT_EQ(ran, (Tags{"early", "four1", "four2"}));
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(WaitingActionsTest, TheAnimationNameMustMatchWhenGiven) {
    ActionRecord jump = waiting("jump", {1}, "jump"), any = waiting("any", {1});
    queue.queue(jump, 1);
    // The two come from different deliveries, so any running does not remove jump; any has no
    // animation name and matches walk.
    queue.queue(any, 2);
    frame(1, "walk");
    EXPECT_EQ(ran, (Tags{"any"}));
    // jump runs only once the current animation is jump.
    frame(1, "jump");
    EXPECT_EQ(ran, (Tags{"any", "jump"}));
}

TEST_F(WaitingActionsTest, AClearingActionOfANewDeliveryEmptiesTheQueueFirst) {
    ActionRecord old = waiting("old", {1}), sibling = waiting("sibling", {2}, "", true),
                 fresh = waiting("fresh", {3}, "", true);
    queue.queue(old, 1);
    queue.queue(sibling, 1);  // same delivery: joins the group, clears nothing
    EXPECT_EQ(queue.size(), 2u);
    // fresh comes from delivery 2 and clears old and sibling before it is queued.
    queue.queue(fresh, 2);
    EXPECT_EQ(queue.size(), 1u);
    frame(1);
    frame(2);
    frame(3);
    EXPECT_EQ(ran, (Tags{"fresh"}));
}

TEST_F(WaitingActionsTest, QueueingDuringAPassWaitsForTheNextPass) {
    ActionRecord first = waiting("first", {1}), more = waiting("more", {1});
    queue.queue(first, 1);
    hook = [&](ActionRecord &a) {
        // more is also due at frame 1 but is held back until the next pass.
        if (tagOf(a) == "first") queue.queue(more, 2);
    };
    frame(1);
    EXPECT_EQ(ran, (Tags{"first"}));
    EXPECT_EQ(queue.size(), 1u);
    frame(1);
    EXPECT_EQ(ran, (Tags{"first", "more"}));
}

TEST_F(WaitingActionsTest, EmptyingDuringAPassDropsWhatIsLeft) {
    ActionRecord a = waiting("a", {1}), b = waiting("b", {1}), clearing = waiting("clearing", {9}, "", true);
    queue.queue(a, 1);
    // b is in its own delivery, due at frame 1 after a.
    queue.queue(b, 2);
    hook = [&](ActionRecord &run) {
        if (tagOf(run) == "a") queue.queue(clearing, 3);  // a new delivery that clears the queue
    };
    frame(1);
    EXPECT_EQ(ran, (Tags{"a"}));  // b was cleared away before its turn
    EXPECT_EQ(queue.size(), 1u);
    frame(9);
    // clearing, queued during the earlier pass, runs at its frame 9.
    EXPECT_EQ(ran, (Tags{"a", "clearing"}));
}

}  // namespace
}  // namespace tessary
