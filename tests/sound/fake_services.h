/*
 * Stands in for the game runtime when sound is tested alone. gameMode() reports the public running
 * field and embedded() reports embeddedGame, so a test switches these two just by assigning the
 * fields. Every other query returns a fixed neutral answer, such as no actor, a zero depth or a
 * 640 by 480 screen, and every command is ignored. The objects handed out by reference are owned
 * members, so they live as long as the fake. The sound system it hands out is the null one, not
 * the mixer under test.
 */
#pragma once
// The runtime as the sound system sees it: only the game mode and the embedded flag matter.

#include "actors/timer_scheduler.h"
#include "game/game_control.h"
#include "game/game_services.h"
#include "game/null_systems.h"

namespace tessary::testing {

class FakeServices : public GameServices {
public:
    // A test clears this so the sound system sees a runtime outside game mode, where play requests
    // are refused.
    bool running = true;
    // Tests set this when sounds and music are read from a registered container instead of loose
    // files.
    bool embeddedGame = false;

    ActorRegistry &actors() override { return registry_; }
    ActorSerial findActor(const RtString &, bool, bool, bool) override { return kNoActor; }
    bool postActorOperation(const DeferredOperation &) override { return false; }
    ActorSerial viewActor() const override { return kNoActor; }
    ActorSerial axisActor() const override { return kNoActor; }
    void setViewActor(ActorSerial) override {}
    bool destroyingActors() const override { return false; }
    const GameSettings &settings() const override { return settings_; }
    // This is the same value that the embedded-container test stores in
    // storedStringState().gameFormatVersion.
    uint32_t formatVersion() const override { return 29; }
    const GameFileIndexes &indexes() const override { return indexes_; }
    bool markDestroyed(const RtString &) override { return false; }
    const KeyedTable<RtString, GameVariableRecord> &gameVariables() const override { return variables_; }
    const KeyedTable<RtString, TimerRecord> &timers() const override { return timers_; }
    TimerScheduler &timerScheduler() override { return scheduler_; }
    SDL_RWops *gameStream() const override { return nullptr; }
    int32_t nextDepth() const override { return 0; }
    void setNextDepth(int32_t) override {}
    KeyboardState &keyboard() override { return keyboard_; }
    bool gameMode() const override { return running; }
    bool embedded() const override { return embeddedGame; }
    bool paused() const override { return false; }
    void pauseGame(bool) override {}
    void suspendGame(bool) override {}
    bool firstFrameDrawn() const override { return true; }
    int screenWidth() const override { return 640; }
    int screenHeight() const override { return 480; }
    uint32_t frameCounter() const override { return 0; }
    int realFps() const override { return 30; }
    uint32_t frameInterval() const override { return 33; }
    int mouseX() const override { return 0; }
    int mouseY() const override { return 0; }
    GameScriptSystem &scriptSystem() override { return scripts_; }
    SoundSystem &soundSystem() override { return sounds_; }
    GameControl &gameControl() override { return control_; }

private:
    ActorRegistry registry_;
    GameSettings settings_;
    GameFileIndexes indexes_;
    KeyedTable<RtString, GameVariableRecord> variables_;
    KeyedTable<RtString, TimerRecord> timers_;
    TimerScheduler scheduler_;
    KeyboardState keyboard_;
    NullScriptSystem scripts_;
    NullSoundSystem sounds_;
    // A game control whose every action does nothing and whose every result is zero. It has no
    // name because only this member uses it.
    class : public GameControl {
        void saveVars(const RtString &, const RtString &) override {}
        void loadVars(const RtString &, const RtString &) override {}
        int loadGame(const char *) override { return 0; }
        int exitGame() override { return 0; }
        void openUrl(const char *) override {}
    } control_;
};

}  // namespace tessary::testing
