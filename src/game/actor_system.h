#pragma once
// What the runtime asks of the actor model, split by role. Every method is pure: a game without
// actors uses NullActorSystem (game/null_systems.h), so a missing override is a compile error.

#include <SDL/SDL.h>

#include <cstdint>
#include <vector>

#include "data/game_file_format.h"
#include "data/game_settings.h"
#include "data/guarded_read_stream.h"
#include "game/actor_registry.h"

namespace tessary {

class GameServices;
class TreeNode;
struct DeferredOperation;

// The world's fixed actors and what lookups by name and scrolling need of any actor.
class ActorWorld {
public:
    virtual ~ActorWorld() = default;
    // The world root "Axis", made once per runtime.
    virtual ActorSerial createAxis() = 0;
    // A new default actor named "view".
    virtual ActorSerial createView() = 0;
    // The game resolution and the editor grid for the axis; the game resolution as the view's size.
    virtual void applySettings(ActorSerial axis, ActorSerial view, const GameSettings &settings) = 0;
    // The window has a new size: the axis follows the screen.
    virtual void screenResized(ActorSerial axis, int width, int height) = 0;
    // Deletes the actor at once (it leaves the registry itself).
    virtual void destroyActor(ActorSerial actor) = 0;

    virtual bool isActive(ActorSerial actor) = 0;
    virtual bool createAtStartup(ActorSerial actor) = 0;
    virtual void activate(ActorSerial actor) = 0;
    virtual void setVisible(ActorSerial actor, bool visible) = 0;
    // A new actor made from `model` the way Create Actor makes one.
    virtual ActorSerial createCopy(ActorSerial model) = 0;

    virtual TreeNode *node(ActorSerial actor) = 0;
    virtual ActorSerial parent(ActorSerial actor) = 0;
    // The actor's key: its clone name (name, ".", clone index).
    virtual RtString cloneName(ActorSerial actor) = 0;
    virtual void setPosition(ActorSerial actor, double x, double y) = 0;
};

// Records read from the game file. A reader that fails marks `in` failed with its reason.
class ActorRecordLoading {
public:
    virtual ~ActorRecordLoading() = default;
    // One stored actor at the stream's position; kNoActor on failure.
    virtual ActorSerial readStoredActor(GuardedReadStream &in, uint32_t formatVersion) = 0;
    // Whole path and event set records of the sequential layout.
    virtual bool readPathRecord(GuardedReadStream &in, uint32_t formatVersion) = 0;
    virtual bool readEventSetRecord(GuardedReadStream &in, uint32_t formatVersion) = 0;
    // Indexed games loaded from a file read their paths ahead.
    virtual void loadIndexedPaths() = 0;
    virtual void destroyPaths() = 0;
};

// The frame's actor steps, in the order the frame calls them.
class ActorFrameSteps {
public:
    virtual ~ActorFrameSteps() = default;
    virtual void updateActor(ActorSerial actor) = 0;
    // Clears this frame's collision pairs and lets the rendering engine prepare its collision data.
    virtual void prepareCollisions() = 0;
    virtual void detectCollisions(ActorSerial actor) = 0;
    // The contacts that collision-finish events are raised from; cleared when game mode stops.
    virtual void clearContactPairs() = 0;
    virtual void saveAnteriorPosition(ActorSerial actor) = 0;
    // Hands the hovered actor's cursor, or none, to the rendering engine.
    virtual void showCursor(int x, int y) = 0;
    // Raises the view's creation event unless it has been raised already.
    virtual void raiseViewCreation(ActorSerial view) = 0;
    // An operation whose codes are not one of the runtime's own.
    virtual void operationEntryPoint(const DeferredOperation &operation) = 0;
};

// Activation regions: read with the game, made and released as game mode starts and stops.
class ActorRegions {
public:
    virtual ~ActorRegions() = default;
    virtual void loadRegions(const std::vector<RegionRecord> &regions) = 0;
    virtual void makeDefaultRegion(const std::vector<RtString> &memberKeys) = 0;
    virtual void checkRegions() = 0;
    virtual void releaseRegions() = 0;
    virtual void clearRegions() = 0;
    virtual void joinCurrentRegion(ActorSerial actor) = 0;
    // While a region starts its members, lookups treat started actors as wanted.
    virtual bool activatingRegion() = 0;
};

// The actor model as the runtime holds it. Actors register themselves in the runtime's
// ActorRegistry when they are made and leave it when they are deleted.
class ActorSystem : public ActorWorld, public ActorRecordLoading, public ActorFrameSteps, public ActorRegions {
public:
    // Called once by the runtime it serves, before anything else.
    virtual void attach(GameServices &services) = 0;
};

}  // namespace tessary
