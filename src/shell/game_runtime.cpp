/*
 * Implements the player's runtime object. The constructor puts null systems in place of missing
 * ones, attaches all three and creates the axis before applying default settings. handleEvent
 * routes SDL events and turns the frame event into runFrame, which runs deferred operations,
 * updates, collisions, scrolling and drawing in a fixed order. setGameMode switches between the
 * stopped state and a running game, changing video mode, frame timer and key repeat. Pause and
 * suspend share the game clock's freeze and the sound pause, and each leaves the clock frozen
 * while the other still holds it.
 */
#include "shell/game_runtime.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>

#include "data/game_clock.h"
#include "game/null_systems.h"
#include "render/sprite_engine.h"
#include "shell/event_wait.h"
#include "shell/runtime_game_control.h"
#include "shell/view_scroll.h"

namespace tessary {

namespace {

// Set through publishGameRuntime; the destructor clears it only when it still points at this
// runtime.
GameRuntime *currentRuntime = nullptr;
constexpr int kTableSize = 64;
constexpr int kLoadLimit = 60;

}  // namespace

GameRuntime *gameRuntime() { return currentRuntime; }
void publishGameRuntime(GameRuntime *runtime) { currentRuntime = runtime; }

GameRuntime::GameRuntime(RuntimeSystems systems)
    : actorSystem_(std::move(systems.actors)),
      scriptSystem_(std::move(systems.scripts)),
      soundSystem_(std::move(systems.sounds)),
      variables_(kTableSize, kLoadLimit),
      timers_(kTableSize, kLoadLimit) {
    // The null systems are put in before any attach or createAxis call, so every later call
    // through these pointers has a target.
    if (!actorSystem_) actorSystem_ = std::make_unique<NullActorSystem>();
    if (!scriptSystem_) scriptSystem_ = std::make_unique<NullScriptSystem>();
    if (!soundSystem_) soundSystem_ = std::make_unique<NullSoundSystem>();
    gameControl_ = std::make_unique<RuntimeGameControl>(*this);
    actorSystem_->attach(*this);
    scriptSystem_->attach(*this);
    soundSystem_->attach(*this);
    // The axis must exist before applySettings, which hands it to the actor system.
    axis_ = actorSystem_->createAxis();
    applySettings(GameSettings{});
    // Frames also run while no game is loaded, so the empty window is drawn and can be captured.
    startFrameTimer(kStoppedFrameRate);
}

GameRuntime::~GameRuntime() {
    // The timer thread is joined first, so it no longer writes the shared flags during teardown.
    frameTimer_.stop();
    unloadGame();
    if (axis_ != kNoActor) destroyActorNow(axis_);
    if (currentRuntime == this) currentRuntime = nullptr;
}

// ---- Settings and video -------------------------------------------------------------------------

void GameRuntime::openAudio(const GameSettings &wanted) {
    // The device opens on the first call and afterwards only when frequency, stereo or mixing
    // channels change; settings_ still holds the previous settings here.
    bool changed = !audioConfigured_ || wanted.audioFrequency != settings_.audioFrequency ||
                   wanted.stereo != settings_.stereo || wanted.mixingChannels != settings_.mixingChannels;
    if (!changed) return;
    audioOpen_ = soundSystem_->openDevice(wanted);
    // audioConfigured_ is set even when the open failed, so a failed device is not retried until
    // the audio settings change.
    audioConfigured_ = true;
    ++audioOpenCount_;
}

void GameRuntime::applySettings(const GameSettings &settings) {
    openAudio(settings);
    settings_ = settings;
    for (const auto &[from, to] : settings_.keyRemaps) keyboard_.addFixedRemap(from, to);
    if (SpriteEngine *engine = SpriteEngine::current()) engine->setBackground(settings_.backgroundColor);
    // An existing "view" actor is taken, or created when findActor allows; otherwise the actor
    // system makes one. When neither yields an actor, view_ keeps its previous value.
    ActorSerial view = findActor(RtString("view"), false, false, true);
    if (view == kNoActor) view = actorSystem_->createView();
    if (view != kNoActor) view_ = view;
    actorSystem_->applySettings(axis_, view_, settings_);
}

bool GameRuntime::setVideoMode(int width, int height, bool fullscreen) {
    // A zero-sized window is not a mode SDL can set; one pixel is the nearest one that is.
    width = std::clamp(width, 1, 0xFFFF);
    height = std::clamp(height, 1, 0xFFFF);
    Uint32 flags = SDL_RESIZABLE | (fullscreen ? SDL_FULLSCREEN : 0);
    // A running game keeps the size it asked for, so the window can be resized only outside game
    // mode.
    if (gameMode_) flags &= ~Uint32(SDL_RESIZABLE);
    SDL_Surface *screen = SDL_GetVideoSurface();
    bool screenFullscreen = screen && (screen->flags & SDL_FULLSCREEN);
    // The last check makes a switch of mode set the surface again even at the same size, so the
    // resizable flag follows the mode.
    if (screen && screen->w == width && screen->h == height && screenFullscreen == fullscreen && videoModeSet_ &&
        videoModeSetInGameMode_ == gameMode_)
        return true;
    screen = SDL_SetVideoMode(width, height, videoDepth_, flags);
    if (!screen) return false;
    videoModeSet_ = true;
    videoModeSetInGameMode_ = gameMode_;
    if (SpriteEngine *engine = SpriteEngine::current()) {
        // A new surface: the engine repaints all of it with the game's background.
        engine->initialise(screen);
        engine->setBackground(settings_.backgroundColor);
    }
    actorSystem_->screenResized(axis_, screen->w, screen->h);
    return true;
}

int GameRuntime::screenWidth() const {
    // The sprite engine's size comes first; with neither engine nor surface the size is 0.
    if (SpriteEngine *engine = SpriteEngine::current()) return engine->screenWidth();
    SDL_Surface *screen = SDL_GetVideoSurface();
    return screen ? screen->w : 0;
}

int GameRuntime::screenHeight() const {
    if (SpriteEngine *engine = SpriteEngine::current()) return engine->screenHeight();
    SDL_Surface *screen = SDL_GetVideoSurface();
    return screen ? screen->h : 0;
}

void GameRuntime::startFrameTimer(double rate) {
    frameInterval_ = frameIntervalFor(rate);
    // Back to back, the wait loop raises frames itself and no thread runs; the interval is still
    // stored, since runFrame advances the clock by it.
    if (eventWaitHooks().backToBack) {
        frameTimer_.stop();
        return;
    }
    frameTimer_.start(frameInterval_);
}

// ---- Modes --------------------------------------------------------------------------------------

void GameRuntime::setGameMode(bool on, bool changeVideoMode) {
    // A pause is lifted on every call, even when the mode stays the same, unless a suspension
    // still holds the clock.
    if (paused_ && !suspended_) {
        gameClock().unfreeze();
        soundSystem_->pauseAll(false);
        paused_ = false;
    }
    // Reset even without a mode change, so the next frame skips the region check and the
    // view-creation event.
    firstFrameDrawn_ = false;
    if (gameMode_ == on) return;
    gameMode_ = on;
    if (!embedded_) registry_.clearCollisionSet();
    if (on)
        startGameMode(changeVideoMode);
    else
        stopGameMode(changeVideoMode);
}

void GameRuntime::startGameMode(bool changeVideoMode) {
    if (!gameDirectory.empty()) {
        // A directory that has gone away leaves the working directory as it is.
        [[maybe_unused]] int changed = chdir(gameDirectory.c_str());
    }
    keyboard_.forgetLastKey();
    keyboard_.clearRuntimeRemap();
    if (!settings_.title.empty()) SDL_WM_SetCaption(settings_.title.c_str(), nullptr);
    scriptSystem_->resetGameVariables();
    if (regions_.empty()) {
        // Without regions of its own a game gets one over the whole world; an embedded game's
        // start-up actors are its members. A game without an actor index has only the actors
        // read with it, which would otherwise never start.
        std::vector<RtString> members;
        // Up to kLastSequential the start-up actors are the stored keys in file order; later
        // formats take the index keys that contain a dot.
        if (embedded_ && formatVersion_ <= game_format::kLastSequential) {
            members = sequentialActorKeys_;
        } else if (embedded_) {
            for (const ActorIndexEntry &entry : indexes_.actorEntries())
                if (entry.key.find('.') != RtString::npos) members.push_back(entry.key);
        }
        actorSystem_->makeDefaultRegion(members);
    }
    if (!settings_.showMouse) SDL_ShowCursor(SDL_DISABLE);
    // The window size is saved before the game's mode is set, so stopGameMode can restore it.
    windowWidthBeforeGame_ = screenWidth();
    windowHeightBeforeGame_ = screenHeight();
    if (changeVideoMode) setVideoMode(settings_.width, settings_.height, settings_.fullscreen);
    startFrameTimer(settings_.frameRate);
    // Key repeat is off during a game; stopGameMode restores a 500 ms delay and 30 ms interval.
    SDL_EnableKeyRepeat(0, 0);
}

void GameRuntime::stopGameMode(bool changeVideoMode) {
    destroyAllActors();
    indexes_.clearDestroyedFlags();
    if (audioOpen_) {
        soundSystem_->freeSoundsAndMusic();
        soundSystem_->resetChannels();
    }
    if (changeVideoMode) {
        setVideoMode(windowWidthBeforeGame_, windowHeightBeforeGame_, false);
        SDL_ShowCursor(SDL_ENABLE);
    }
    actorSystem_->releaseRegions();
    actorSystem_->clearContactPairs();
    // Clearing the queue after every actor is destroyed also drops operations posted during the
    // destruction.
    deferred_.clear();
    startFrameTimer(kStoppedFrameRate);
    SDL_EnableKeyRepeat(500, 30);
    if (!embedded_) {
        // Outside embedded use an existing "view" actor becomes the view again; this search never
        // creates one.
        ActorSerial view = findActor(RtString("view"), false, false, false);
        if (view != kNoActor) view_ = view;
    }
}

void GameRuntime::destroyAllActors() {
    // Game layers see this flag through destroyingActors() for the whole sweep.
    destroyingActors_ = true;
    // Destroying one actor may destroy others: the scan starts again after each destruction.
    for (bool found = true; found;) {
        found = false;
        for (ActorSerial actor : registry_.allActors()) {
            if (!actorSystem_->isActive(actor)) continue;
            destroyActorNow(actor);
            found = true;
            break;
        }
    }
    destroyingActors_ = false;
}

void GameRuntime::destroyActorNow(ActorSerial actor) {
    // Only live actors are destroyed; view_ and axis_ are cleared so they never name a removed
    // actor.
    if (!registry_.isLive(actor)) return;
    actorSystem_->destroyActor(actor);
    registry_.removeActor(actor);
    if (actor == view_) view_ = kNoActor;
    if (actor == axis_) axis_ = kNoActor;
}

// ---- Events -------------------------------------------------------------------------------------

bool GameRuntime::handleActivation(const SDL_Event &event) {
    // A resume request lifts suspension in either mode; focus changes count only during a game,
    // and losing focus suspends only when the settings ask for it.
    if (event.type == kResumeEventType) {
        suspendGame(false);
        return true;
    }
    if (gameMode_ && (event.active.state & SDL_APPINPUTFOCUS)) {
        if (event.active.gain)
            suspendGame(false);
        else if (settings_.suspendWhenInactive)
            suspendGame(true);
    }
    return true;
}

bool GameRuntime::handleEvent(const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        // With no editor to return to, closing the window always ends the player.
        return false;
    // Without a load route the event is ignored and the loop continues.
    case kLoadGameEventType: return routes_.loadGameRequest ? routes_.loadGameRequest(event) : true;
    case SDL_ACTIVEEVENT:
    case kResumeEventType: return handleActivation(event);
    default: break;
    }
    // While suspended, only quit, load, activation and resume events act; key, mouse, resize and
    // frame events are dropped.
    if (suspended_) return true;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // Mouse motion is dropped while paused; keys and buttons still pass.
        if (paused_) break;
        [[fallthrough]];
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        trackPointer(event);
        // The copy is remapped, so the caller's event keeps the physical key.
        SDL_Event seen = event;
        applyKeyboard(seen);
        if (routes_.input) routes_.input(seen);
        break;
    }
    case SDL_VIDEORESIZE:
        // A resize is followed only outside embedded use and while not paused; in game mode the
        // new surface is not resizable.
        if (!paused_ && !embedded_) setVideoMode(event.resize.w, event.resize.h, false);
        break;
    case kFrameEventType: runFrame(); break;
    default: break;
    }
    return true;
}

void GameRuntime::applyKeyboard(SDL_Event &event) {
    if (event.type == SDL_KEYDOWN)
        event.key.keysym.sym = SDLKey(keyboard_.press(event.key.keysym.sym, gameMode_));
    else if (event.type == SDL_KEYUP)
        event.key.keysym.sym = SDLKey(keyboard_.release(event.key.keysym.sym, gameMode_));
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

// ---- The frame ----------------------------------------------------------------------------------

bool GameRuntime::postActorOperation(const DeferredOperation &operation) { return deferred_.post(operation); }

void GameRuntime::runDeferredOperations() {
    DeferredOperation operation;
    while (deferred_.take(operation)) performOperation(operation);
}

void GameRuntime::performOperation(const DeferredOperation &op) {
    // Operations whose two codes differ go straight to the actor system; matching codes are
    // decoded here, and unknown ones are passed on as well.
    if (op.codeA != op.codeB) {
        actorSystem_->operationEntryPoint(op);
        return;
    }
    switch (DeferredCode(op.codeA)) {
    case DeferredCode::destroy: destroyActorNow(op.actor); break;
    case DeferredCode::leaveCollisionSet: registry_.removeFromCollisionSet(op.actor); break;
    case DeferredCode::startProcessing: registry_.startProcessing(op.actor); break;
    case DeferredCode::stopProcessing: registry_.stopProcessing(op.actor); break;
    default: actorSystem_->operationEntryPoint(op); break;
    }
}

void GameRuntime::measureFrameRate() {
    uint32_t now = gameClock().now();
    // Unsigned subtraction stays right across the clock's wrap. Example: 16 ms gives trunc(62.5) =
    // 62 fps; in game mode it is then capped at the game's frame rate.
    uint32_t elapsed = now - previousFrameClock_;
    // No millisecond since the previous frame: keep the last measurement.
    if (elapsed > 0) realFps_ = int(std::trunc(1000.0 / elapsed));
    if (gameMode_ && realFps_ > settings_.frameRate) realFps_ = settings_.frameRate;
    previousFrameClock_ = now;
}

void GameRuntime::updateActors() {
    for (ActorSerial actor : registry_.allActors())
        if (registry_.isLive(actor)) actorSystem_->updateActor(actor);
}

void GameRuntime::collisionPass() {
    // The zoom factor is always 1 in the player, so the pass runs whenever a game does.
    if (!gameMode_) return;
    actorSystem_->prepareCollisions();
    for (ActorSerial actor : registry_.collisionSet())
        if (registry_.isLive(actor)) actorSystem_->detectCollisions(actor);
}

void GameRuntime::scrollView() {
    // Nothing scrolls outside a game or without a live view; a missing view or axis node also ends
    // the pass.
    if (!gameMode_ || !registry_.isLive(view_)) return;
    TreeNode *viewNode = actorSystem_->node(view_);
    TreeNode *axisNode = actorSystem_->node(axis_);
    if (!viewNode || !axisNode) return;
    ActorSerial parent = actorSystem_->parent(view_);
    // An actor without a parent hangs under the axis.
    bool parentIsAxis = parent == axis_ || parent == kNoActor;
    ScrollPosition p = viewScrollPosition(*viewNode, *axisNode, parentIsAxis);
    // The axis goes to the negated scroll position, which moves everything under it the other way.
    actorSystem_->setPosition(axis_, -double(p.x), -double(p.y));
}

void GameRuntime::saveAnteriorPositions() {
    for (ActorSerial actor : registry_.processedActors())
        if (registry_.isLive(actor)) actorSystem_->saveAnteriorPosition(actor);
    if (registry_.isLive(view_)) actorSystem_->saveAnteriorPosition(view_);
}

void GameRuntime::runFrame() {
    if (paused_) return;
    FrameSignal &signal = frameSignal();
    // Frames stay disabled while one runs, so neither the timer thread nor the back-to-back wait
    // raises pending before it ends; clearing pending drops frames asked for earlier.
    signal.enabled.store(0);
    signal.pending.store(0);
    // The game clock moves by exactly one interval per frame, whatever the real time taken.
    gameClock().advance(frameInterval_);

    // The pointer as the player's own events left it, so replayed input acts like real input.
    int x = pointerX_, y = pointerY_;
    runDeferredOperations();
    measureFrameRate();
    updateActors();
    collisionPass();
    scrollView();
    // Anterior positions are saved after scrolling, so they hold this frame's final places.
    saveAnteriorPositions();
    // The cursor is drawn outside a game, or in a game whose settings show the mouse.
    if (!gameMode_ || settings_.showMouse) actorSystem_->showCursor(x, y);
    // Regions and the view-creation event wait until one frame of the game has been drawn.
    if (gameMode_ && firstFrameDrawn_) {
        actorSystem_->checkRegions();
        if (registry_.isLive(view_)) actorSystem_->raiseViewCreation(view_);
    }
    if (SpriteEngine *engine = SpriteEngine::current()) engine->draw();

    firstFrameDrawn_ = true;
    ++frameCounter_;
    // mouseX_ and mouseY_ take the pointer read when the frame began, after the frame has used it.
    mouseX_ = x;
    mouseY_ = y;
    // Enabled again only at the end, so the next frame can be raised once this one is done.
    signal.enabled.store(1);
}

void GameRuntime::runDueTimers() {
    // Timers stop while paused or suspended, as the clock is frozen then.
    if (paused_ || suspended_) return;
    actorTimers_.runDue();
}

// ---- Pause and suspend --------------------------------------------------------------------------

void GameRuntime::pauseGame(bool on) {
    // Unpausing is refused while suspended, so a suspension keeps the clock and sounds frozen.
    if (on && !paused_) {
        gameClock().freeze();
        soundSystem_->pauseAll(true);
        paused_ = true;
    } else if (!on && paused_ && !suspended_) {
        gameClock().unfreeze();
        soundSystem_->pauseAll(false);
        paused_ = false;
    }
}

void GameRuntime::suspendGame(bool on) {
    if (on && !suspended_) {
        // Suspension freezes only a clock that is not already frozen and, on resume, unfreezes
        // only when no pause remains, so neither state lifts the other's freeze.
        if (!gameClock().frozen()) {
            gameClock().freeze();
            soundSystem_->pauseAll(true);
        }
        suspended_ = true;
    } else if (!on && suspended_) {
        if (!paused_) {
            gameClock().unfreeze();
            soundSystem_->pauseAll(false);
        }
        suspended_ = false;
    }
}

}  // namespace tessary
