/*
 * Tests the shell's event wait: waitForEvent returns queued SDL input before the synthetic frame
 * event that the shared frameSignal flags raise, with hooks for back-to-back frames and for
 * injecting replayed input before each frame. It also checks InputReplay's text parsing,
 * frameIntervalFor, the FrameTimer that raises the pending flag, and GameClock freezing.
 * frameSignal and eventWaitHooks are process-wide, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "data/game_clock.h"
#include "sdl_test_environment.h"
#include "shell/event_wait.h"
#include "shell/frame_signal.h"
#include "shell/game_runtime.h"
#include "shell/input_replay.h"

namespace tessary {
namespace {

class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startDummySdl());
        // Events left over from earlier tests would otherwise come ahead of the ones pushed here.
        testing::drainEvents();
        frameSignal().pending = 0;
        frameSignal().enabled = 0;
        eventWaitHooks() = EventWaitHooks{};
    }
    void TearDown() override {
        frameSignal().pending = 0;
        eventWaitHooks() = EventWaitHooks{};
    }
    static void pushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.x = Uint16(x);
        e.motion.y = Uint16(y);
        SDL_PushEvent(&e);
    }
};

TEST_F(EventLoopTest, QueuedInputComesBeforeThePendingFrame) {
    frameSignal().pending = 1;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&key);
    pushMotion(3, 4);

    SDL_Event e;
    ASSERT_TRUE(waitForEvent(e));
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    ASSERT_TRUE(waitForEvent(e));
    EXPECT_EQ(e.type, SDL_MOUSEMOTION);
    ASSERT_TRUE(waitForEvent(e));
    EXPECT_EQ(e.type, kFrameEventType);
    // The frame event repeats until the frame handler clears the flag.
    ASSERT_TRUE(waitForEvent(e));
    EXPECT_EQ(e.type, kFrameEventType);
}

TEST_F(EventLoopTest, RepeatedMotionPositionReachesTheRuntimeOnce) {
    pushMotion(10, 20);
    pushMotion(10, 20);
    pushMotion(11, 20);
    pushMotion(10, 20);
    // Raised after the four motions, so the loop reads every motion and stops at the first frame
    // event.
    frameSignal().pending = 1;
    MotionFilter filter;
    std::vector<std::pair<int, int>> delivered;
    SDL_Event e;
    while (waitForEvent(e) && e.type != kFrameEventType)
        if (!filter.isRepeat(e)) delivered.emplace_back(e.motion.x, e.motion.y);
    EXPECT_EQ(delivered, (std::vector<std::pair<int, int>>{{10, 20}, {11, 20}, {10, 20}}));
}

TEST_F(EventLoopTest, BackToBackFramesNeedEnabledFrames) {
    // No pending flag is raised here; with backToBack set and frames enabled the wait still yields
    // a frame event.
    eventWaitHooks().backToBack = true;
    frameSignal().enabled = 1;
    SDL_Event e;
    ASSERT_TRUE(waitForEvent(e));
    EXPECT_EQ(e.type, kFrameEventType);
}

TEST_F(EventLoopTest, ReplayedEventsArriveBeforeTheirFrame) {
    InputReplay replay;
    // The leading number is the frame, lines need not be in frame order, and the # line is
    // skipped.
    std::istringstream text("# comment\n2 key-down 97\n1 mouse-move 5 6\n2 quit\n");
    std::string error;
    ASSERT_TRUE(replay.parse(text, error)) << error;
    uint32_t nextFrame = 1;
    // Before each frame the hook queues the events of frame nextFrame, which moves on with every
    // frame event seen.
    eventWaitHooks().beforeFrame = [&] { return replay.queueFor(nextFrame); };
    frameSignal().pending = 1;

    std::vector<int> types;
    SDL_Event e;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(waitForEvent(e));
        types.push_back(e.type);
        if (e.type == kFrameEventType) ++nextFrame;
    }
    // Frame 1 brings the motion, and frame 2 brings the key and the quit in file order. Frame 3
    // has nothing, so two frame events end the list.
    EXPECT_EQ(types, (std::vector<int>{SDL_MOUSEMOTION, kFrameEventType, SDL_KEYDOWN, SDL_QUIT, kFrameEventType,
                                       kFrameEventType}));
}

TEST(InputReplayParse, KeysAndButtonsByNameOrNumber) {
    ASSERT_TRUE(testing::startDummySdl());
    InputReplay replay;
    std::istringstream text(
        "1 key-down left\n1 key-up lshift\n1 key-down 400\n1 key-down Return\n"
        "1 mouse-down right 3 4\n1 mouse-up 2 5 6\n");
    std::string error;
    ASSERT_TRUE(replay.parse(text, error)) << error;
    ASSERT_EQ(replay.events().size(), 6u);
    EXPECT_EQ(replay.events()[0].event.key.keysym.sym, SDLK_LEFT);
    EXPECT_EQ(replay.events()[1].event.key.keysym.sym, SDLK_LSHIFT);
    EXPECT_EQ(int(replay.events()[2].event.key.keysym.sym), 400);
    EXPECT_EQ(replay.events()[3].event.key.keysym.sym, SDLK_RETURN);
    EXPECT_EQ(replay.events()[4].event.button.button, SDL_BUTTON_RIGHT);
    EXPECT_EQ(replay.events()[4].event.button.x, 3);
    // The mouse-up line names button 2 by number, which is SDL_BUTTON_MIDDLE.
    EXPECT_EQ(replay.events()[5].event.button.button, SDL_BUTTON_MIDDLE);
}

TEST(InputReplayParse, RefusesMalformedLines) {
    ASSERT_TRUE(testing::startDummySdl());
    for (const char *line :
         {"x key-down 1", "1 key-down", "1 jump 3", "1 mouse-down 0 1 1", "1 quit now", "-3 quit", "1 key-down 99999",
          "1 key-down nosuchkey", "1 mouse-down top 1 1", "1 mouse-down left 1"}) {
        InputReplay replay;
        std::istringstream in(line);
        std::string error;
        EXPECT_FALSE(replay.parse(in, error)) << line;
        EXPECT_FALSE(error.empty());
    }
}

TEST(FrameInterval, FromTheFrameRate) {
    EXPECT_EQ(frameIntervalFor(30), 30u);
    EXPECT_EQ(frameIntervalFor(1000), 2u);
    EXPECT_EQ(frameIntervalFor(120), 7u);
    // Rates of zero or below fall back to 1000.
    EXPECT_EQ(frameIntervalFor(0), 1000u);
    EXPECT_EQ(frameIntervalFor(-5), 1000u);
}

TEST(FrameTimer, RaisesThePendingFlagOnlyWhileEnabled) {
    frameSignal().pending = 0;
    frameSignal().enabled = 0;
    FrameTimer timer;
    timer.start(2);
    SDL_Delay(30);
    EXPECT_EQ(frameSignal().pending.load(), 0);
    frameSignal().enabled = 1;
    // Now that frames are enabled, this polls for up to 200 x 5 ms, one second.
    for (int i = 0; i < 200 && !frameSignal().pending.load(); ++i) SDL_Delay(5);
    EXPECT_EQ(frameSignal().pending.load(), 1);
    timer.stop();
    frameSignal().enabled = 0;
    frameSignal().pending = 0;
}

TEST(GameClockTest, FreezeHoldsAndResumesWhereItStopped) {
    GameClock clock;
    clock.useFixedSource(true);
    clock.advance(100);
    EXPECT_EQ(clock.now(), 100u);
    clock.freeze();
    // A frozen clock ignores advance, and unfreezing resumes from the held 100 rather than jumping
    // by the 50.
    clock.advance(50);
    EXPECT_EQ(clock.now(), 100u);
    clock.unfreeze();
    EXPECT_EQ(clock.now(), 100u);
    clock.advance(10);
    EXPECT_EQ(clock.now(), 110u);
}

}  // namespace
}  // namespace tessary
