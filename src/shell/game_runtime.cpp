#include "shell/game_runtime.h"

#include <SDL/SDL_mixer.h>

#include <cmath>

#include "data/game_clock.h"
#include "shell/event_wait.h"

namespace tessary {

namespace {
GameRuntime *currentRuntime = nullptr;
// The rate of the frame timer while no game runs.
constexpr double kStoppedFrameRate = 120;
constexpr int kAudioBufferSamples = 512;
}  // namespace

GameRuntime *gameRuntime() { return currentRuntime; }
void publishGameRuntime(GameRuntime *runtime) { currentRuntime = runtime; }

GameRuntime::GameRuntime() {
    applySettings(GameSettings{});
    // Frames also run while no game is loaded, so the empty window is drawn and can be captured.
    startFrameTimer(kStoppedFrameRate);
}

GameRuntime::~GameRuntime() {
    frameTimer_.stop();
    if (currentRuntime == this) currentRuntime = nullptr;
}

void GameRuntime::openAudio(const GameSettings &wanted) {
    bool changed = !audioConfigured_ || wanted.audioFrequency != settings_.audioFrequency ||
                   wanted.stereo != settings_.stereo || wanted.mixingChannels != settings_.mixingChannels;
    if (!changed) return;
    if (audioOpen_) Mix_CloseAudio();
    audioOpen_ = Mix_OpenAudio(wanted.audioFrequency, AUDIO_S16LSB, wanted.stereo ? 2 : 1, kAudioBufferSamples) == 0;
    if (audioOpen_) Mix_AllocateChannels(wanted.mixingChannels);
    audioConfigured_ = true;
    SDL_ClearError();
}

void GameRuntime::applySettings(const GameSettings &settings) {
    openAudio(settings);
    settings_ = settings;
}

void GameRuntime::startFrameTimer(double rate) {
    frameInterval_ = frameIntervalFor(rate);
    if (eventWaitHooks().backToBack) {
        frameTimer_.stop();
        return;
    }
    frameTimer_.start(frameInterval_);
}

bool GameRuntime::handleEvent(const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        // With no editor to return to, closing the window always ends the player.
        return false;
    case SDL_ACTIVEEVENT:
        if (gameMode_ && (event.active.state & SDL_APPINPUTFOCUS)) {
            if (event.active.gain) suspendGame(false);
            else if (settings_.suspendWhenInactive) suspendGame(true);
        }
        return true;
    default:
        break;
    }
    if (suspended_) return true;
    trackPointer(event);
    if (event.type == kFrameEventType) runFrame();
    return true;
}

void GameRuntime::trackPointer(const SDL_Event &event) {
    if (event.type == SDL_MOUSEMOTION) {
        pointerX_ = event.motion.x;
        pointerY_ = event.motion.y;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        pointerX_ = event.button.x;
        pointerY_ = event.button.y;
    }
}

void GameRuntime::measureFrameRate() {
    uint32_t now = gameClock().now();
    uint32_t elapsed = now - previousFrameClock_;
    // No millisecond since the previous frame: keep the last measurement.
    if (elapsed > 0) realFps_ = int(std::trunc(1000.0 / elapsed));
    if (gameMode_ && realFps_ > settings_.frameRate) realFps_ = settings_.frameRate;
    previousFrameClock_ = now;
}

void GameRuntime::runFrame() {
    if (paused_) return;
    FrameSignal &signal = frameSignal();
    signal.enabled.store(0);
    signal.pending.store(0);
    gameClock().advance(frameInterval_);

    // The pointer as the player's own events left it, so replayed input acts like real input.
    int x = pointerX_, y = pointerY_;
    if (steps_.runDeferredOperations) steps_.runDeferredOperations();
    measureFrameRate();
    if (steps_.updateActors) steps_.updateActors();
    if (gameMode_ && steps_.collisionPass) steps_.collisionPass();
    if (gameMode_ && steps_.scrollView) steps_.scrollView();
    if (steps_.saveAnteriorPositions) steps_.saveAnteriorPositions();
    if (settings_.showMouse && steps_.mouseCursor) steps_.mouseCursor(x, y);
    if (gameMode_ && firstFrameDrawn_ && steps_.checkRegions) steps_.checkRegions();
    if (steps_.draw) steps_.draw();

    firstFrameDrawn_ = true;
    ++frameCounter_;
    mouseX_ = x;
    mouseY_ = y;
    signal.enabled.store(1);
}

void GameRuntime::pauseGame(bool on) {
    if (on && !paused_) {
        gameClock().freeze();
        SDL_PauseAudio(1);
        paused_ = true;
    } else if (!on && paused_ && !suspended_) {
        gameClock().unfreeze();
        SDL_PauseAudio(0);
        paused_ = false;
    }
}

void GameRuntime::suspendGame(bool on) {
    if (on && !suspended_) {
        if (!gameClock().frozen()) {
            gameClock().freeze();
            SDL_PauseAudio(1);
        }
        suspended_ = true;
    } else if (!on && suspended_) {
        if (!paused_) {
            gameClock().unfreeze();
            SDL_PauseAudio(0);
        }
        suspended_ = false;
    }
}

}  // namespace tessary
