#pragma once
// The one central object of the player: the loaded game, the actor registries, the settings, the
// two modes, the frame timer, the frame cycle and the routing of SDL events.

#include <SDL/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/game_file_format.h"
#include "data/game_file_index.h"
#include "data/game_settings.h"
#include "data/keyed_table.h"
#include "data/rt_string.h"
#include "data/stream.h"
#include "shell/actor_registry.h"
#include "shell/deferred_operations.h"
#include "shell/frame_signal.h"
#include "shell/runtime_systems.h"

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

class GameRuntime {
public:
    // SDL user events: a request to load another game, and an outside request to resume.
    static constexpr Uint8 kLoadGameEventType = SDL_USEREVENT + 1;
    static constexpr Uint8 kResumeEventType = SDL_USEREVENT + 6;
    static constexpr double kStoppedFrameRate = 120;

    // Missing systems are replaced by ones that stand for a game without them.
    explicit GameRuntime(RuntimeSystems systems = {});
    ~GameRuntime();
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
    // Appends to the queue run at the start of the next frame; false when the operation is dropped.
    bool postActorOperation(const DeferredOperation &operation);
    void pauseGame(bool on);
    void suspendGame(bool on);

    // Loading. Both replace the current game; failures are as the game file's rules give them.
    bool loadGameData(SDL_RWops *stream, uint32_t baseOffset);
    bool loadGameFile(const RtString &path);
    void unloadGame();
    void resetToEmptyGame();
    // Forgets the container stream before its owner closes it (a game switch replaces the archive).
    void forgetGameStream() { gameStream_ = nullptr; }

    // Lookups.
    ActorSerial findActor(const RtString &name, bool searchStarted, bool allowDestroyed, bool create);
    const GameFileIndexes &indexes() const { return indexes_; }
    bool markDestroyed(const RtString &key) { return indexes_.markDestroyed(key); }
    ActorRegistry &actors() { return registry_; }
    ActorSerial viewActor() const { return view_; }
    ActorSerial axisActor() const { return axis_; }
    // The actor model registers the view here when it makes one.
    void setViewActor(ActorSerial view) { view_ = view; }
    int screenWidth() const;
    int screenHeight() const;

    // The loaded game's data.
    uint32_t formatVersion() const { return formatVersion_; }
    SDL_RWops *gameStream() const { return gameStream_; }
    const std::vector<ActorVariableDeclaration> &actorVariables() const { return actorVariables_; }
    const std::vector<RegionRecord> &regions() const { return regions_; }
    const std::vector<GlobalCodeItem> &globalCode() const { return globalCode_; }
    const KeyedTable<RtString, GameVariableRecord> &gameVariables() const { return variables_; }
    const KeyedTable<RtString, TimerRecord> &timers() const { return timers_; }
    int32_t nextDepth() const { return nextDepth_; }
    void setNextDepth(int32_t depth) { nextDepth_ = depth; }

    // Key remapping: the game's pairs over the defaults, and the pairs scripts set while it runs.
    const KeyedTable<uint32_t, uint32_t> &fixedKeyRemap() const { return fixedKeyRemap_; }
    KeyedTable<uint32_t, uint32_t> &runtimeKeyRemap() { return runtimeKeyRemap_; }
    uint32_t lastKey() const { return lastKey_; }
    void setLastKey(uint32_t key) { lastKey_ = key; }

    const GameSettings &settings() const { return settings_; }
    EventRoutes &eventRoutes() { return routes_; }
    ActorSystem &actorSystem() { return *actorSystem_; }
    GameScriptSystem &scriptSystem() { return *scriptSystem_; }

    bool gameMode() const { return gameMode_; }
    bool embedded() const { return embedded_; }
    void setEmbedded(bool on) { embedded_ = on; }
    bool paused() const { return paused_; }
    bool suspended() const { return suspended_; }
    bool audioOpen() const { return audioOpen_; }
    // How many times the audio device has been opened: settings that keep the audio leave it alone.
    uint32_t audioOpenCount() const { return audioOpenCount_; }
    // The rate the audio device was last asked for (the stored one, raised to a sound rate).
    int audioDeviceFrequency() const { return audioDeviceFrequency_; }
    bool firstFrameDrawn() const { return firstFrameDrawn_; }
    bool destroyingActors() const { return destroyingActors_; }

    uint32_t frameCounter() const { return frameCounter_; }
    int realFps() const { return realFps_; }
    uint32_t frameInterval() const { return frameInterval_; }
    int mouseX() const { return mouseX_; }
    int mouseY() const { return mouseY_; }
    void setMousePosition(int x, int y) { mouseX_ = x, mouseY_ = y; }

    RtString programDirectory;
    RtString gameDirectory;
    RtString gameFilePath;
    RtString pendingGameName;

private:
    void openAudio(const GameSettings &settings);
    void measureFrameRate();
    void trackPointer(const SDL_Event &event);
    bool handleActivation(const SDL_Event &event);
    void startGameMode(bool changeVideoMode);
    void stopGameMode(bool changeVideoMode);
    void resetChannels();
    void runDeferredOperations();
    void performOperation(const DeferredOperation &operation);
    void destroyActorNow(ActorSerial actor);
    void destroyAllActors();
    void updateActors();
    void collisionPass();
    void scrollView();
    void saveAnteriorPositions();
    void restoreDefaultKeyRemap();

    // Loading steps.
    bool rejectLoad(uint32_t previousVersion, const StoredStringState &previousState);
    // Both read from `start`, the position after the header.
    bool loadIndexed(GuardedReadStream &in, uint32_t version, uint32_t baseOffset, int start);
    bool loadSequential(GuardedReadStream &in, uint32_t version, int start);
    void declareGameVariable(const GameVariableRecord &variable);
    void addTimer(const TimerRecord &timer);
    bool loadFailed(const GuardedReadStream &in);
    bool readWholeGame();
    ActorSerial instantiateLoaded(ActorSerial loaded, const RtString &name, bool allowDestroyed);
    ActorSerial loadFromIndex(const RtString &name, bool allowDestroyed);

    std::unique_ptr<ActorSystem> actorSystem_;
    std::unique_ptr<GameScriptSystem> scriptSystem_;
    std::unique_ptr<SoundSystem> soundSystem_;
    GameSettings settings_;
    EventRoutes routes_;
    FrameTimer frameTimer_;
    ActorRegistry registry_;
    DeferredOperationQueue deferred_;
    GameFileIndexes indexes_;

    std::vector<ActorVariableDeclaration> actorVariables_;
    std::vector<RegionRecord> regions_;
    std::vector<GlobalCodeItem> globalCode_;
    KeyedTable<RtString, GameVariableRecord> variables_;
    KeyedTable<RtString, TimerRecord> timers_;
    KeyedTable<uint32_t, uint32_t> fixedKeyRemap_;
    KeyedTable<uint32_t, uint32_t> runtimeKeyRemap_;
    SDL_RWops *gameStream_ = nullptr;
    uint32_t formatVersion_ = 0;
    int32_t nextDepth_ = 0;
    uint32_t lastKey_ = 0;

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
