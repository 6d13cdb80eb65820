#pragma once
// The one central object of the player: the loaded game, the actor registries, the settings, the
// two modes, the frame timer, the frame cycle and the routing of SDL events.

#include <SDL/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "actors/timer_scheduler.h"
#include "data/game_file_format.h"
#include "data/game_file_index.h"
#include "data/game_settings.h"
#include "data/keyed_table.h"
#include "data/load_result.h"
#include "data/rt_string.h"
#include "data/stream.h"
#include "game/actor_registry.h"
#include "game/actor_system.h"
#include "game/deferred_operations.h"
#include "game/game_control.h"
#include "game/game_services.h"
#include "game/script_system.h"
#include "game/sound_system.h"
#include "shell/frame_signal.h"

namespace tessary {

class GuardedReadStream;

// Event routes that belong to other parts of the player; each is optional.
struct EventRoutes {
    // Key and mouse events.
    std::function<void(const SDL_Event &event)> input;
    // A running game asked for another game (user event 25); false ends the main loop.
    std::function<bool(const SDL_Event &event)> loadGameRequest;
};

struct RuntimeSystems {
    std::unique_ptr<ActorSystem> actors;
    std::unique_ptr<GameScriptSystem> scripts;
    std::unique_ptr<SoundSystem> sounds;
};

class GameRuntime final : public GameServices {
public:
    // SDL user events: a request to load another game, and an outside request to resume.
    static constexpr Uint8 kLoadGameEventType = SDL_USEREVENT + 1;
    static constexpr Uint8 kResumeEventType = SDL_USEREVENT + 6;
    static constexpr double kStoppedFrameRate = 120;

    // Missing systems are replaced by ones that stand for a game without them.
    explicit GameRuntime(RuntimeSystems systems = {});
    ~GameRuntime() override;
    GameRuntime(const GameRuntime &) = delete;
    GameRuntime &operator=(const GameRuntime &) = delete;

    // Modes, settings, video.
    void setGameMode(bool on, bool changeVideoMode);
    void applySettings(const GameSettings &settings);
    // False when SDL cannot set the mode; the previous screen stays.
    bool setVideoMode(int width, int height, bool fullscreen);
    // The depth asked of SDL for every video mode; 0 lets SDL choose (headless runs ask for 32).
    void setVideoDepth(int bits) { videoDepth_ = bits; }
    void startFrameTimer(double rate);

    // Events and the frame. False ends the main loop.
    bool handleEvent(const SDL_Event &event);
    void runFrame();
    // The actor timers due by the game clock; nothing moves while the game is paused or suspended.
    void runDueTimers();
    bool postActorOperation(const DeferredOperation &operation) override;
    void pauseGame(bool on) override;
    void suspendGame(bool on) override;

    // Loading. Both replace the current game; a failure says why.
    LoadResult loadGameData(SDL_RWops *stream, uint32_t baseOffset);
    LoadResult loadGameFile(const RtString &path);
    void unloadGame();
    void resetToEmptyGame();

    // What the game layers use (GameServices).
    ActorSerial findActor(const RtString &name, bool searchStarted, bool allowDestroyed, bool create) override;
    ActorRegistry &actors() override { return registry_; }
    ActorSerial viewActor() const override { return view_; }
    ActorSerial axisActor() const override { return axis_; }
    void setViewActor(ActorSerial view) override { view_ = view; }
    bool destroyingActors() const override { return destroyingActors_; }
    const GameSettings &settings() const override { return settings_; }
    uint32_t formatVersion() const override { return formatVersion_; }
    const GameFileIndexes &indexes() const override { return indexes_; }
    bool markDestroyed(const RtString &key) override { return indexes_.markDestroyed(key); }
    const KeyedTable<RtString, GameVariableRecord> &gameVariables() const override { return variables_; }
    const KeyedTable<RtString, TimerRecord> &timers() const override { return timers_; }
    TimerScheduler &timerScheduler() override { return actorTimers_; }
    int32_t nextDepth() const override { return nextDepth_; }
    void setNextDepth(int32_t depth) override { nextDepth_ = depth; }
    KeyboardState &keyboard() override { return keyboard_; }
    bool gameMode() const override { return gameMode_; }
    bool embedded() const override { return embedded_; }
    bool paused() const override { return paused_; }
    bool firstFrameDrawn() const override { return firstFrameDrawn_; }
    int screenWidth() const override;
    int screenHeight() const override;
    uint32_t frameCounter() const override { return frameCounter_; }
    int realFps() const override { return realFps_; }
    uint32_t frameInterval() const override { return frameInterval_; }
    int mouseX() const override { return mouseX_; }
    int mouseY() const override { return mouseY_; }
    GameScriptSystem &scriptSystem() override { return *scriptSystem_; }
    SoundSystem &soundSystem() override { return *soundSystem_; }
    GameControl &gameControl() override { return *gameControl_; }

    // What the shell itself uses.
    SDL_RWops *gameStream() const override { return gameStream_; }
    EventRoutes &eventRoutes() { return routes_; }
    void setEmbedded(bool on) { embedded_ = on; }
    bool suspended() const { return suspended_; }
    // How many times the audio device has been opened: settings that keep the audio leave it alone.
    uint32_t audioOpenCount() const { return audioOpenCount_; }
    void setMousePosition(int x, int y) { mouseX_ = x, mouseY_ = y; }

    RtString programDirectory;
    RtString gameDirectory;
    RtString gameFilePath;
    // The game a running game asked to switch to; the switch happens when its event is handled.
    RtString pendingGameName;

private:
    void openAudio(const GameSettings &settings);
    void measureFrameRate();
    void trackPointer(const SDL_Event &event);
    // Key events carry the key the game sees from here on.
    void applyKeyboard(SDL_Event &event);
    bool handleActivation(const SDL_Event &event);
    void startGameMode(bool changeVideoMode);
    void stopGameMode(bool changeVideoMode);
    void runDeferredOperations();
    void performOperation(const DeferredOperation &operation);
    void destroyActorNow(ActorSerial actor);
    void destroyAllActors();
    void updateActors();
    void collisionPass();
    void scrollView();
    void saveAnteriorPositions();

    // Loading steps.
    LoadResult rejectLoad(uint32_t previousVersion, const StoredStringState &previousState, std::string reason);
    // Both read from `start`, the position after the header.
    LoadResult loadIndexed(GuardedReadStream &in, uint32_t version, uint32_t baseOffset, int start);
    LoadResult loadSequential(GuardedReadStream &in, uint32_t version, int start);
    LoadResult loadOutcome(const GuardedReadStream &in) const;
    void declareGameVariable(const GameVariableRecord &variable);
    void addTimer(const TimerRecord &timer);
    LoadResult readWholeGame();
    bool readSequentialActor(GuardedReadStream &in, uint32_t version);
    ActorSerial instantiateLoaded(ActorSerial loaded, const RtString &name, bool allowDestroyed);
    ActorSerial loadFromIndex(const RtString &name, bool allowDestroyed);

    std::unique_ptr<ActorSystem> actorSystem_;
    std::unique_ptr<GameScriptSystem> scriptSystem_;
    std::unique_ptr<SoundSystem> soundSystem_;
    std::unique_ptr<GameControl> gameControl_;
    GameSettings settings_;
    EventRoutes routes_;
    FrameTimer frameTimer_;
    ActorRegistry registry_;
    DeferredOperationQueue deferred_;
    GameFileIndexes indexes_;

    std::vector<ActorVariableDeclaration> actorVariables_;
    std::vector<RegionRecord> regions_;
    // The keys of the actors a game of the sequential layout stores, in file order.
    std::vector<RtString> sequentialActorKeys_;
    std::vector<GlobalCodeItem> globalCode_;
    KeyedTable<RtString, GameVariableRecord> variables_;
    KeyedTable<RtString, TimerRecord> timers_;
    TimerScheduler actorTimers_;
    KeyboardState keyboard_;
    SDL_RWops *gameStream_ = nullptr;
    uint32_t formatVersion_ = 0;
    int32_t nextDepth_ = 0;
    // Why a stored actor read on demand failed, while a game loads.
    std::string actorReadFailure_;

    ActorSerial axis_ = kNoActor;
    ActorSerial view_ = kNoActor;
    bool gameMode_ = false;
    bool embedded_ = false;
    bool paused_ = false;
    bool suspended_ = false;
    bool audioOpen_ = false;
    bool audioConfigured_ = false;
    int audioDeviceFrequency_ = 0;
    uint32_t audioOpenCount_ = 0;
    bool firstFrameDrawn_ = false;
    bool destroyingActors_ = false;
    // The video mode was last set in the mode the runtime is in now.
    bool videoModeSetInGameMode_ = false;
    bool videoModeSet_ = false;
    int videoDepth_ = 0;
    int windowWidthBeforeGame_ = 0;
    int windowHeightBeforeGame_ = 0;
    uint32_t frameCounter_ = 0;
    int realFps_ = 30;
    uint32_t previousFrameClock_ = 0;
    uint32_t frameInterval_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int pointerX_ = 0;
    int pointerY_ = 0;
};

// The process-wide runtime, null outside the player's lifetime.
GameRuntime *gameRuntime();
void publishGameRuntime(GameRuntime *runtime);

}  // namespace tessary
