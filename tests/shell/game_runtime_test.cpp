/*
 * Tests the game runtime's frame cycle through a fixture that records each actor call as a line in
 * a fake actor log. The tests cover the order of per-frame steps in and out of game mode, pause
 * and focus suspension, deferred actor operations, event handling for resize, quit and keys, the
 * frame interval, audio reopening on settings changes, and how the view's scroll position is
 * computed from the image tree. FrameCycle hangs an axis node and a view node off the tree's main
 * root, binds them to the axis and view actors, and starts actor A in the collision set.
 * Assertions read the log through stepKinds, count and the fake's logged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "render/image_tree.h"
#include "runtime_fixture.h"
#include "shell/view_scroll.h"

namespace tessary {
namespace {

using testing::FakeActorSystem;
using testing::RuntimeFixture;

// The log reduced to the kind of each call, with repeats of one kind merged.
std::vector<std::string> stepKinds(const std::vector<std::string> &log) {
    // Each kind is the text before the first space, or the whole line when there is none. Only
    // adjacent repeats merge, so {"update Axis", "update A", "anterior A", "update A"} becomes
    // {"update", "anterior", "update"}. That is why two stopped frames still show two separate
    // runs of update, anterior and cursor.
    std::vector<std::string> kinds;
    for (const std::string &line : log) {
        std::string kind = line.substr(0, line.find(' '));
        if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
    }
    return kinds;
}

// The fixture gives every test a started actor A, plus an axis and a view whose tree nodes are
// nested, so a view offset shows up as an axis move.
class FrameCycle : public RuntimeFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, because everything below goes through actors() and
        // runtime().
        RuntimeFixture::SetUp();
        a_ = actors().make("A");
        actors().start(a_);
        runtime().actors().addToCollisionSet(a_);
        // The view node sits under the axis node, so the view's screen position is the axis
        // position plus the view's own offset.
        axisNode_ = tree_.add(tree_.mainRoot(), std::make_unique<TreeNode>());
        viewNode_ = tree_.add(axisNode_, std::make_unique<TreeNode>());
        // Binding the nodes to the axis actor and the view actor is what lets the runtime read the
        // view's place and move the axis.
        actors().actors.at(actors().axis).node = axisNode_;
        actors().actors.at(runtime().viewActor()).node = viewNode_;
    }
    // A frame that ends with the tree's walk, as drawing would.
    void drawnFrame() {
        // The walk after the frame recomputes the tree, so the next frame sees the axis move this
        // one made.
        frame();
        tree_.walk();
    }
    // The collision set is emptied when a game starts.
    void startGame() {
        // A is added again after the start so that game frames have an actor to collide.
        runtime().setGameMode(true, false);
        runtime().actors().addToCollisionSet(a_);
    }
    size_t count(const std::string &line) const {
        // This counts whole-line matches only, so "update A" does not count "update Axis".
        return size_t(std::count(world_->actors->log.begin(), world_->actors->log.end(), line));
    }
    ImageTree tree_;
    // These nodes are owned by tree_ and stay null until SetUp adds them.
    TreeNode *axisNode_ = nullptr;
    TreeNode *viewNode_ = nullptr;
    ActorSerial a_ = kNoActor;
};

TEST_F(FrameCycle, GameFramesRunTheirStepsInOrder) {
    startGame();
    // Placing the view at (50, 30) makes the frame move the axis to (-50, -30), which brings the
    // view to the screen origin.
    viewNode_->setPosition(50, 30);
    actors().log.clear();
    frame();
    // This is the order within the first game frame, in which neither region checks nor the view
    // creation step appear yet.
    const std::vector<std::string> first = {"update",      "prepareCollisions", "collide",
                                            "setPosition", "anterior",          "cursor"};
    EXPECT_EQ(stepKinds(actors().log), first);
    EXPECT_EQ(actors().logged("setPosition"), (std::vector<std::string>{"setPosition Axis -50 -30"}));
    EXPECT_EQ(actors().logged("anterior").size(), 2u);  // A, processed per frame, and the view
    EXPECT_EQ(actors().logged("update").size(), 3u);    // every actor: axis, view and A

    // From the second frame on the regions are checked and the view's creation event is offered.
    actors().log.clear();
    frame();
    // The second frame repeats the first frame's steps and appends the two extra ones.
    std::vector<std::string> second = first;
    second.insert(second.end(), {"checkRegions", "viewCreation"});
    EXPECT_EQ(stepKinds(actors().log), second);
    // Two frames have run since the game started, so the counter is 2. Afterwards the frame signal
    // is left enabled with nothing pending.
    EXPECT_EQ(runtime().frameCounter(), 2u);
    EXPECT_TRUE(runtime().firstFrameDrawn());
    EXPECT_EQ(frameSignal().enabled.load(), 1);
    EXPECT_EQ(frameSignal().pending.load(), 0);
}

TEST_F(FrameCycle, StoppedFramesOnlyUpdateAndShowTheCursor) {
    // No game is started here, so these frames run in stopped mode.
    actors().log.clear();
    frame();
    frame();
    EXPECT_EQ(stepKinds(actors().log),
              (std::vector<std::string>{"update", "anterior", "cursor", "update", "anterior", "cursor"}));
}

TEST_F(FrameCycle, ShowMouseOffHidesTheCursorWhileTheGameRuns) {
    GameSettings settings = runtime().settings();
    // With showMouse off, game frames skip the cursor step and SDL's cursor is hidden.
    settings.showMouse = false;
    runtime().applySettings(settings);
    runtime().setGameMode(true, false);
    actors().log.clear();
    frame();
    EXPECT_TRUE(actors().logged("cursor").empty());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Leaving game mode with the second argument set brings SDL's cursor back.
    runtime().setGameMode(false, true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // This restores the 64 by 48 surface that the resize test expects as its starting width.
    SDL_SetVideoMode(64, 48, 32, 0);
}

TEST_F(FrameCycle, TheViewUnderAnotherParentScrollsThroughTheAxisFrame) {
    ActorSerial holder = actors().make("Holder");
    TreeNode *holderNode = tree_.add(axisNode_, std::make_unique<TreeNode>());
    // Reparenting puts the holder between the axis and the view. The view then sits at (10 + 20, 5
    // + 20) = (30, 25) in the axis frame.
    ASSERT_TRUE(tree_.changeParent(holderNode, viewNode_));
    holderNode->setPosition(10, 5);
    viewNode_->setPosition(20, 20);
    // The view actor's parent mirrors the node reparenting.
    actors().actors.at(runtime().viewActor()).parent = holder;
    runtime().setGameMode(true, false);
    // The walk gives the nodes computed positions before the first frame reads them.
    tree_.walk();
    // Three drawn frames in a row must each give the same axis target, (-30, -25), even though the
    // axis has already moved after the first one.
    for (int i = 0; i < 3; ++i) {
        actors().log.clear();
        drawnFrame();
        // Once the axis has moved the view's screen position changes, but not its place in the world.
        EXPECT_EQ(actors().logged("setPosition"), (std::vector<std::string>{"setPosition Axis -30 -25"}));
    }
}

TEST(ViewScroll, RoundsFixedPointPositionsTowardsMinusInfinity) {
    ImageTree tree;
    TreeNode *axis = tree.add(tree.mainRoot(), std::make_unique<TreeNode>());
    TreeNode *view = tree.add(axis, std::make_unique<TreeNode>());
    axis->setPosition(-7, 3);
    view->setPosition(-12, 40);
    tree.walk();
    // The direct path returns the view's own offset, (-12, 40).
    ScrollPosition direct = viewScrollPosition(*view, *axis, true);
    EXPECT_EQ(direct.x, -12);
    EXPECT_EQ(direct.y, 40);
    // Through the axis frame: the screen position (-19, 43) less the axis (-7, 3).
    ScrollPosition converted = viewScrollPosition(*view, *axis, false);
    EXPECT_EQ(converted.x, -12);
    EXPECT_EQ(converted.y, 40);
}

TEST_F(FrameCycle, FrameIntervalFollowsTheModeAndTheGameRate) {
    struct Case {
        int rate;
        uint32_t interval;
    };
    // Each case pairs a game rate with the interval expected while the game runs.
    for (Case c : {Case{30, 30}, Case{1000, 2}, Case{60, 15}}) {
        GameSettings settings = runtime().settings();
        settings.frameRate = c.rate;
        runtime().applySettings(settings);
        runtime().setGameMode(true, false);
        EXPECT_EQ(runtime().frameInterval(), c.interval) << c.rate;
        // Outside game mode the interval is 7 whatever the rate was.
        runtime().setGameMode(false, false);
        EXPECT_EQ(runtime().frameInterval(), 7u);  // 120 frames per second between games
    }
}

TEST_F(FrameCycle, PauseFreezesClockRateAndCounterAndResumesWhereItStopped) {
    runtime().setGameMode(true, false);
    frame();
    frame();
    // The existing comment gives the reason for 30: the measured rate is capped at the game's
    // rate.
    EXPECT_EQ(runtime().realFps(), 30);  // 33 measured, capped at the game's rate
    uint32_t frames = runtime().frameCounter();
    uint32_t clock = gameClock().now();
    runtime().pauseGame(true);
    actors().log.clear();
    for (int i = 0; i < 3; ++i) frame();
    // While paused, advancing the game clock leaves now() unchanged.
    gameClock().advance(500);  // time passing while paused does not count
    EXPECT_TRUE(actors().log.empty());
    EXPECT_EQ(runtime().frameCounter(), frames);
    EXPECT_EQ(runtime().realFps(), 30);
    EXPECT_EQ(gameClock().now(), clock);

    runtime().pauseGame(false);
    // Resuming does not make up for the time spent paused.
    EXPECT_EQ(gameClock().now(), clock);
    frame();
    EXPECT_EQ(runtime().frameCounter(), frames + 1);
    // One frame after the resume advances the clock by exactly one interval.
    EXPECT_EQ(gameClock().now(), clock + runtime().frameInterval());
    EXPECT_EQ(runtime().realFps(), 30);
}

TEST_F(FrameCycle, SuspendFollowsTheFocusOnlyWhenTheSettingIsOn) {
    auto focus = [&](bool gain) {
        // The lambda sends an SDL input-focus event and requires handleEvent to report that the
        // loop continues.
        SDL_Event e{};
        e.type = SDL_ACTIVEEVENT;
        e.active.gain = gain;
        e.active.state = SDL_APPINPUTFOCUS;
        ASSERT_TRUE(runtime().handleEvent(e));
    };
    // Outside game mode focus changes are ignored.
    focus(false);
    EXPECT_FALSE(runtime().suspended());

    // Focus loss suspends the game only once game mode is on and suspendWhenInactive keeps its
    // starting value.
    runtime().setGameMode(true, false);
    focus(false);
    EXPECT_TRUE(runtime().suspended());
    uint32_t frames = runtime().frameCounter();
    // Suspended frames do not advance the counter.
    frame();
    EXPECT_EQ(runtime().frameCounter(), frames);
    focus(true);
    EXPECT_FALSE(runtime().suspended());
    frame();
    EXPECT_EQ(runtime().frameCounter(), frames + 1);

    GameSettings settings = runtime().settings();
    // With the setting off, losing focus no longer suspends and frames keep counting.
    settings.suspendWhenInactive = false;
    runtime().applySettings(settings);
    focus(false);
    EXPECT_FALSE(runtime().suspended());
    frame();
    EXPECT_EQ(runtime().frameCounter(), frames + 2);

    // The outside resume request works in either mode.
    runtime().suspendGame(true);
    SDL_Event resume{};
    // The runtime's own resume event type clears a suspension made by suspendGame.
    resume.type = GameRuntime::kResumeEventType;
    runtime().handleEvent(resume);
    EXPECT_FALSE(runtime().suspended());
}

TEST_F(FrameCycle, StartingGameModeTwiceDoesNothingTheSecondTime) {
    runtime().setGameMode(true, false);
    frame();
    EXPECT_TRUE(runtime().firstFrameDrawn());
    runtime().setGameMode(true, false);
    // Only the first-frame flag is cleared again.
    EXPECT_FALSE(runtime().firstFrameDrawn());
    // The log was not cleared, so these counts include the first start. A count of 1 shows the
    // repeated start did not run the setup again.
    EXPECT_EQ(actors().logged("makeDefaultRegion").size(), 1u);
    EXPECT_EQ(actors().logged("resetVariables").size(), 1u);
    EXPECT_TRUE(runtime().gameMode());
}

TEST_F(FrameCycle, AQueuedDestroyRunsAtTheStartOfTheNextFrame) {
    startGame();
    bool posted = false;
    // The hook posts a destroy for A from inside A's update. The posted flag limits it to one
    // post.
    actors().onUpdate = [&](ActorSerial actor) {
        if (actor == a_ && !posted) posted = runtime().postActorOperation(deferredOperation(a_, DeferredCode::destroy));
    };
    actors().log.clear();
    frame();
    ASSERT_TRUE(posted);
    // Still updated and processed in the frame that asked.
    EXPECT_EQ(count("update A"), 1u);
    EXPECT_EQ(count("anterior A"), 1u);
    EXPECT_EQ(count("collide A"), 1u);
    EXPECT_TRUE(runtime().actors().isLive(a_));

    actors().log.clear();
    frame();
    ASSERT_FALSE(actors().log.empty());
    // The queued destroy is the first thing logged in the next frame, before any update.
    EXPECT_EQ(actors().log.front(), "destroy A");
    EXPECT_EQ(count("update A"), 0u);
    EXPECT_FALSE(runtime().actors().isLive(a_));
    // Destroying A also removes it from the collision set.
    EXPECT_FALSE(runtime().actors().inCollisionSet(a_));
}

TEST_F(FrameCycle, DeferredOperationsByCode) {
    constexpr int32_t kDestroy = int32_t(DeferredCode::destroy);
    constexpr int32_t kStartProcessing = int32_t(DeferredCode::startProcessing);
    ActorRegistry &registry = runtime().actors();
    // Operations are rejected when the first field is 0 or the target is kNoActor.
    EXPECT_FALSE(runtime().postActorOperation(DeferredOperation{0, a_, kDestroy, kDestroy}));
    EXPECT_FALSE(runtime().postActorOperation(DeferredOperation{1, kNoActor, kDestroy, kDestroy}));

    // Both operations run in the next frame, so A is neither collided nor processed.
    runtime().postActorOperation(deferredOperation(a_, DeferredCode::leaveCollisionSet));
    runtime().postActorOperation(deferredOperation(a_, DeferredCode::stopProcessing));
    actors().log.clear();
    frame();
    EXPECT_FALSE(registry.inCollisionSet(a_));
    EXPECT_FALSE(registry.isProcessed(a_));
    EXPECT_EQ(count("anterior A"), 0u);

    runtime().postActorOperation(deferredOperation(a_, DeferredCode::startProcessing));
    // The two codes differ here, so this operation is logged as one entryPoint call instead of a
    // destroy.
    runtime().postActorOperation(DeferredOperation{a_, a_, kDestroy, kStartProcessing});
    frame();
    EXPECT_TRUE(registry.isProcessed(a_));
    EXPECT_TRUE(registry.isLive(a_));  // mixed codes go to the actor's own entry point
    EXPECT_EQ(actors().logged("entryPoint").size(), 1u);

    // An actor that is gone by the time its operation runs is left alone.
    ActorSerial b = actors().make("B");
    runtime().postActorOperation(deferredOperation(b, DeferredCode::destroy));
    runtime().postActorOperation(deferredOperation(b, DeferredCode::startProcessing));
    frame();
    EXPECT_FALSE(registry.isLive(b));
    EXPECT_FALSE(registry.isProcessed(b));
}

TEST_F(FrameCycle, StoppingTheGameDestroysStartedActorsAndEmptiesTheQueue) {
    // This actor is made but never started.
    ActorSerial loaded = actors().make("Waiting");
    runtime().setGameMode(true, false);
    // The destroy queued for the unstarted actor is dropped when the game stops, so the actor is
    // still live after the next frame.
    runtime().postActorOperation(deferredOperation(loaded, DeferredCode::destroy));
    actors().log.clear();
    runtime().setGameMode(false, false);
    // Only A, the started actor, is destroyed when the game stops.
    EXPECT_EQ(actors().logged("destroy"), (std::vector<std::string>{"destroy A"}));
    EXPECT_EQ(actors().logged("releaseRegions").size(), 1u);
    EXPECT_EQ(actors().logged("clearContactPairs").size(), 1u);
    frame();
    EXPECT_TRUE(runtime().actors().isLive(loaded));
    EXPECT_FALSE(runtime().destroyingActors());
}

TEST_F(FrameCycle, ResizingOnlyReachesAWindowedGameThatIsNotPaused) {
    auto resize = [&](int w, int h) {
        SDL_Event e{};
        e.type = SDL_VIDEORESIZE;
        e.resize.w = w;
        e.resize.h = h;
        runtime().handleEvent(e);
        // The lambda returns the video surface's width after the event, so an ignored resize
        // leaves it at 64.
        return SDL_GetVideoSurface()->w;
    };
    // A video depth is set before any resize can reopen the mode.
    runtime().setVideoDepth(32);
    runtime().setEmbedded(true);
    // An embedded runtime ignores resize events.
    EXPECT_EQ(resize(100, 80), 64);
    runtime().setEmbedded(false);
    runtime().pauseGame(true);
    // A paused game ignores resize events too.
    EXPECT_EQ(resize(100, 80), 64);
    runtime().pauseGame(false);
    EXPECT_EQ(resize(100, 80), 100);
    // This restores the 64 by 48 mode for the tests that follow.
    SDL_SetVideoMode(64, 48, 32, 0);
}

TEST_F(FrameCycle, QuitEndsTheLoopAndSuspendIgnoresEverythingElse) {
    runtime().suspendGame(true);
    int inputs = 0;
    runtime().eventRoutes().input = [&](const SDL_Event &) { ++inputs; };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // While suspended, the key is not routed and the frame does not count.
    runtime().handleEvent(key);
    frame();
    EXPECT_EQ(inputs, 0);
    EXPECT_EQ(runtime().frameCounter(), 0u);
    runtime().suspendGame(false);
    runtime().handleEvent(key);
    EXPECT_EQ(inputs, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // handleEvent returns false for quit, which ends the loop.
    EXPECT_FALSE(runtime().handleEvent(quit));
}

TEST_F(FrameCycle, KeyEventsReachTheGameRemappedInGameModeOnly) {
    std::vector<int> seen;
    runtime().eventRoutes().input = [&](const SDL_Event &e) { seen.push_back(e.key.keysym.sym); };
    auto key = [&](Uint8 type, int sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLKey(sym);
        runtime().handleEvent(e);
    };
    // Outside game mode the key passes through unchanged and is marked held.
    key(SDL_KEYDOWN, 400);
    EXPECT_TRUE(runtime().keyboard().held(400));
    key(SDL_KEYUP, 400);
    runtime().setGameMode(true, false);
    runtime().keyboard().setRuntimeRemap(97, 98);
    // In game mode, 400 arrives as 273, and the script remap turns 97 into 98 for held keys,
    // lastKey and the routed event.
    key(SDL_KEYDOWN, 400);
    key(SDL_KEYDOWN, 97);
    EXPECT_TRUE(runtime().keyboard().held(273));
    EXPECT_TRUE(runtime().keyboard().held(98));
    EXPECT_EQ(runtime().keyboard().lastKey(), 98u);
    key(SDL_KEYUP, 97);
    EXPECT_FALSE(runtime().keyboard().held(98));
    // The routed keys in order: 400 down and up before the game, then 273, then 98 down and 98 up.
    EXPECT_EQ(seen, (std::vector<int>{400, 400, 273, 98, 98}));
    // Game mode starts with no script remaps and no last key.
    runtime().setGameMode(false, false);
    runtime().setGameMode(true, false);
    EXPECT_EQ(runtime().keyboard().lastKey(), 0u);
    EXPECT_FALSE(runtime().keyboard().runtimeRemap().contains(97));
    runtime().setGameMode(false, false);
}

TEST_F(FrameCycle, SettingsThatKeepTheAudioDoNotReopenIt) {
    uint32_t opened = runtime().audioOpenCount();
    GameSettings settings = runtime().settings();
    // Width and title changes leave the audio open.
    settings.width = 800;
    settings.title = RtString("other");
    runtime().applySettings(settings);
    EXPECT_EQ(runtime().audioOpenCount(), opened);
    for (int change = 0; change < 3; ++change) {
        // Each pass starts from the settings just applied, so only one audio field differs, and
        // each such change reopens the audio once.
        GameSettings s = runtime().settings();
        if (change == 0) s.audioFrequency = 22050;
        if (change == 1) s.stereo = false;
        if (change == 2) s.mixingChannels = 4;
        runtime().applySettings(s);
        EXPECT_EQ(runtime().audioOpenCount(), ++opened) << change;
    }
}

}  // namespace
}  // namespace tessary
