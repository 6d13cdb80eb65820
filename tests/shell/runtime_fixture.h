#pragma once
// The runtime tests' common ground: SDL's dummy drivers, the fixed clock with frames back to back
// (no timing thread), and a fresh world of fake actors.

#include <gtest/gtest.h>

#include "data/game_clock.h"
#include "fake_actor_system.h"
#include "sdl_test_environment.h"
#include "shell/event_wait.h"
#include "shell/frame_signal.h"

namespace tessary::testing {

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDummySdl());
        drainEvents();
        savedNames_ = storedStringState();
        // An archive read by an earlier test would change how names are laid out.
        storedStringState() = StoredStringState{};
        frameSignal().pending = 0;
        frameSignal().enabled = 0;
        eventWaitHooks() = EventWaitHooks{};
        eventWaitHooks().backToBack = true;
        gameClock().useFixedSource(true);
        SDL_ClearError();
        world_ = std::make_unique<FakeWorld>();
    }
    void TearDown() override {
        world_.reset();
        gameClock().useFixedSource(false);
        eventWaitHooks() = EventWaitHooks{};
        frameSignal().pending = 0;
        frameSignal().enabled = 0;
        storedStringState() = savedNames_;
    }

    GameRuntime &runtime() { return *world_->runtime; }
    FakeActorSystem &actors() { return *world_->actors; }

    static SDL_Event frameEvent() {
        SDL_Event e{};
        e.type = kFrameEventType;
        return e;
    }
    void frame() { ASSERT_TRUE(runtime().handleEvent(frameEvent())); }

    std::unique_ptr<FakeWorld> world_;
    StoredStringState savedNames_;
};

}  // namespace tessary::testing
