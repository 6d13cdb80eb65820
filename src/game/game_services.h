#pragma once
// The runtime as the game layers (actors, script bindings, sound) see it: the registries, the
// lookups, the loaded game's tables, the modes and the frame clock. The shell's GameRuntime is the
// one implementation; the layers never include the shell.

#include <SDL/SDL.h>

#include <cstdint>

#include "data/game_file_format.h"
#include "data/game_file_index.h"
#include "data/game_settings.h"
#include "data/keyed_table.h"
#include "data/rt_string.h"
#include "game/actor_registry.h"
#include "game/deferred_operations.h"
#include "game/keyboard_state.h"

namespace tessary {

class GameControl;
class GameScriptSystem;
class SoundSystem;
// The actor timers (actors/timer_scheduler.h): the runtime keeps them and checks them while it waits for events.
class TimerScheduler;

class GameServices {
public:
    virtual ~GameServices() = default;

    // Actors and lookups.
    virtual ActorRegistry &actors() = 0;
    virtual ActorSerial findActor(const RtString &name, bool searchStarted, bool allowDestroyed, bool create) = 0;
    // Appends to the queue run at the start of the next frame; false when the operation is dropped.
    virtual bool postActorOperation(const DeferredOperation &operation) = 0;
    virtual ActorSerial viewActor() const = 0;
    virtual ActorSerial axisActor() const = 0;
    // The actor model registers the view here when it makes one.
    virtual void setViewActor(ActorSerial view) = 0;
    // True while the runtime deletes every actor (stopping or unloading a game).
    virtual bool destroyingActors() const = 0;

    // The loaded game.
    virtual const GameSettings &settings() const = 0;
    virtual uint32_t formatVersion() const = 0;
    virtual const GameFileIndexes &indexes() const = 0;
    virtual bool markDestroyed(const RtString &key) = 0;
    virtual const KeyedTable<RtString, GameVariableRecord> &gameVariables() const = 0;
    virtual const KeyedTable<RtString, TimerRecord> &timers() const = 0;
    virtual TimerScheduler &timerScheduler() = 0;
    // The game file's stream, kept while a container game runs so records can be read on demand.
    virtual SDL_RWops *gameStream() const = 0;
    virtual int32_t nextDepth() const = 0;
    virtual void setNextDepth(int32_t depth) = 0;

    // Keys held, the last key and the remaps.
    virtual KeyboardState &keyboard() = 0;

    // Modes, screen and frame clock.
    virtual bool gameMode() const = 0;
    virtual bool embedded() const = 0;
    virtual bool paused() const = 0;
    // PauseGameOn/PauseGameOff and SuspendGame: the game clock stops, sounds pause.
    virtual void pauseGame(bool on) = 0;
    virtual void suspendGame(bool on) = 0;
    virtual bool firstFrameDrawn() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual uint32_t frameCounter() const = 0;
    virtual int realFps() const = 0;
    virtual uint32_t frameInterval() const = 0;
    virtual int mouseX() const = 0;
    virtual int mouseY() const = 0;

    // The other game layers.
    virtual GameScriptSystem &scriptSystem() = 0;
    virtual SoundSystem &soundSystem() = 0;
    // Saved variables, game switching, exit and opening addresses.
    virtual GameControl &gameControl() = 0;
};

}  // namespace tessary
