#pragma once
// The one central object of the player: settings, modes, the frame timer, the frame cycle and the
// routing of SDL events.

#include <SDL/SDL.h>

#include <cstdint>
#include <functional>

#include "data/game_settings.h"
#include "data/rt_string.h"
#include "shell/frame_signal.h"

namespace tessary {

// The steps of a frame that belong to other parts of the player; each is optional.
struct FrameSteps {
    std::function<void()> runDeferredOperations;
    std::function<void()> updateActors;
    std::function<void()> collisionPass;
    std::function<void()> scrollView;
    std::function<void()> saveAnteriorPositions;
    std::function<void(int x, int y)> mouseCursor;
    std::function<void()> checkRegions;
    std::function<void()> draw;
};

class GameRuntime {
public:
    GameRuntime();
    ~GameRuntime();
    GameRuntime(const GameRuntime &) = delete;
    GameRuntime &operator=(const GameRuntime &) = delete;

    // False ends the main loop.
    bool handleEvent(const SDL_Event &event);
    void applySettings(const GameSettings &settings);
    void startFrameTimer(double rate);
    void runFrame();

    void pauseGame(bool on);
    void suspendGame(bool on);

    const GameSettings &settings() const { return settings_; }
    FrameSteps &frameSteps() { return steps_; }

    bool gameMode() const { return gameMode_; }
    bool embedded() const { return embedded_; }
    void setEmbedded(bool on) { embedded_ = on; }
    bool paused() const { return paused_; }
    bool suspended() const { return suspended_; }
    bool audioOpen() const { return audioOpen_; }
    bool firstFrameDrawn() const { return firstFrameDrawn_; }

    uint32_t frameCounter() const { return frameCounter_; }
    int realFps() const { return realFps_; }
    uint32_t frameInterval() const { return frameInterval_; }
    int mouseX() const { return mouseX_; }
    int mouseY() const { return mouseY_; }
    void setMousePosition(int x, int y) { mouseX_ = x, mouseY_ = y; }

    RtString programDirectory;
    RtString gameDirectory;
    RtString gameFilePath;

private:
    void openAudio(const GameSettings &settings);
    void measureFrameRate();
    void trackPointer(const SDL_Event &event);

    GameSettings settings_;
    FrameSteps steps_;
    FrameTimer frameTimer_;
    bool gameMode_ = false;
    bool embedded_ = false;
    bool paused_ = false;
    bool suspended_ = false;
    bool audioOpen_ = false;
    bool audioConfigured_ = false;
    bool firstFrameDrawn_ = false;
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
