#pragma once
// What the runtime asks of the subsystems built on top of it: the actor model, the script system
// and sound. Each interface answers for a game without that subsystem until its implementation is
// installed: no actors are made or found, no symbols are declared, nothing is played.

#include <SDL/SDL.h>

#include <cstdint>
#include <vector>

#include "data/game_file_format.h"
#include "data/game_settings.h"
#include "shell/actor_registry.h"

namespace tessary {

class GameRuntime;
class TreeNode;
struct DeferredOperation;

// The actor model. Actors register themselves in the runtime's ActorRegistry when they are made
// and leave it when they are deleted; the runtime names them by serial.
class ActorSystem {
public:
    virtual ~ActorSystem() = default;
    // Called once by the runtime it serves, before anything else.
    virtual void attach(GameRuntime &runtime) { (void)runtime; }

    // The world root "Axis", made once per runtime.
    virtual ActorSerial createAxis() { return kNoActor; }
    // A new default actor named "view".
    virtual ActorSerial createView() { return kNoActor; }
    // The game resolution and the editor grid for the axis; the game resolution as the view's size.
    virtual void applySettings(ActorSerial axis, ActorSerial view, const GameSettings &settings) {
        (void)axis, (void)view, (void)settings;
    }
    // The window has a new size: the axis follows the screen.
    virtual void screenResized(ActorSerial axis, int width, int height) { (void)axis, (void)width, (void)height; }
    // Deletes the actor at once (it leaves the registry itself).
    virtual void destroyActor(ActorSerial actor) { (void)actor; }
    // Reads one stored actor at the stream's position; kNoActor (with the SDL error set) on failure.
    virtual ActorSerial readStoredActor(SDL_RWops *stream, uint32_t formatVersion) {
        (void)stream, (void)formatVersion;
        SDL_SetError("Stored actors cannot be read");
        return kNoActor;
    }

    // What the lookup by name needs of an actor.
    virtual bool isActive(ActorSerial actor) { return (void)actor, false; }
    virtual bool createAtStartup(ActorSerial actor) { return (void)actor, true; }
    virtual void activate(ActorSerial actor) { (void)actor; }
    virtual void setVisible(ActorSerial actor, bool visible) { (void)actor, (void)visible; }
    // A new actor made from `model` the way Create Actor makes one.
    virtual ActorSerial createCopy(ActorSerial model) { return (void)model, kNoActor; }

    // Position and picture, for scrolling.
    virtual TreeNode *node(ActorSerial actor) { return (void)actor, nullptr; }
    virtual ActorSerial parent(ActorSerial actor) { return (void)actor, kNoActor; }
    virtual void setPosition(ActorSerial actor, double x, double y) { (void)actor, (void)x, (void)y; }

    // The frame's actor steps, in the order the frame calls them.
    virtual void updateActor(ActorSerial actor) { (void)actor; }
    // Clears this frame's collision pairs and lets the rendering engine prepare its collision data.
    virtual void prepareCollisions() {}
    virtual void detectCollisions(ActorSerial actor) { (void)actor; }
    // The contacts that collision-finish events are raised from; cleared when game mode stops.
    virtual void clearContactPairs() {}
    virtual void saveAnteriorPosition(ActorSerial actor) { (void)actor; }
    // Hands the hovered actor's cursor, or none, to the rendering engine.
    virtual void showCursor(int x, int y) { (void)x, (void)y; }
    virtual void checkRegions() {}
    // Raises the view's creation event unless it has been raised already.
    virtual void raiseViewCreation(ActorSerial view) { (void)view; }
    // An operation whose codes are not one of the runtime's own.
    virtual void operationEntryPoint(const DeferredOperation &operation) { (void)operation; }

    // Activation regions: read with the game, made and released as game mode starts and stops.
    virtual void loadRegions(const std::vector<RegionRecord> &regions) { (void)regions; }
    virtual void makeDefaultRegion(const std::vector<RtString> &memberKeys) { (void)memberKeys; }
    virtual void releaseRegions() {}
    virtual void clearRegions() {}
    virtual void joinCurrentRegion(ActorSerial actor) { (void)actor; }
    // While a region starts its members, lookups treat started actors as wanted.
    virtual bool activatingRegion() { return false; }

    // Motion paths and event sets. The sequential layout stores their records whole; indexed games
    // have their paths read ahead when they are loaded from a file.
    virtual bool readPathRecord(SDL_RWops *stream, uint32_t formatVersion) {
        (void)stream, (void)formatVersion;
        SDL_SetError("Path records cannot be read");
        return false;
    }
    virtual bool readEventSetRecord(SDL_RWops *stream, uint32_t formatVersion) {
        (void)stream, (void)formatVersion;
        SDL_SetError("Event set records cannot be read");
        return false;
    }
    virtual void loadIndexedPaths() {}
    virtual void destroyPaths() {}
};

// The script system's part in loading and unloading a game.
class GameScriptSystem {
public:
    virtual ~GameScriptSystem() = default;
    virtual void attach(GameRuntime &runtime) { (void)runtime; }
    // Declares the actor name as a script symbol unless a symbol of that name exists.
    virtual void declareActorName(const RtString &name) { (void)name; }
    virtual void loadActorVariables(const std::vector<ActorVariableDeclaration> &declarations) { (void)declarations; }
    // Compiles the items, or keeps them to compile later when the game is embedded.
    virtual void loadGlobalCode(const std::vector<GlobalCodeItem> &items, bool embedded) { (void)items, (void)embedded; }
    virtual void clearGlobalCode() {}
    virtual void declareGameVariable(const GameVariableRecord &variable) { (void)variable; }
    virtual void removeGameVariable(const RtString &name) { (void)name; }
    // Zeroes every game variable's storage (game mode starts).
    virtual void resetGameVariables() {}
    // A whole script record of the sequential layout, registered under its name.
    virtual bool readScriptRecord(SDL_RWops *stream, uint32_t formatVersion) {
        (void)stream, (void)formatVersion;
        SDL_SetError("Script records cannot be read");
        return false;
    }
    // Compiles the named scripts: each with its referenced actors recomputed from its text, or (a
    // second pass) only those that failed, with their stored lists.
    virtual void compileScripts(bool failedOnlyWithStoredLists) { (void)failedOnlyWithStoredLists; }
    virtual void destroyScripts() {}
};

// Sounds and music: what is loaded for a game is freed with it.
class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    virtual void freeSoundsAndMusic() {}
};

}  // namespace tessary
