#pragma once
// Compiles script actions into functions of the engine and runs them for an event actor: the
// records of the actors a script names are prepared before and applied after, the bound variables
// point at the event actor while it runs, and a run started from inside another restores the
// outer run's bindings when it ends.

#include <functional>
#include <string>
#include <vector>

#include "script/api/script_action.h"
#include "script/api/script_bindings.h"
#include "script/api/script_game_access.h"

namespace tessary {

class ScriptRunner {
public:
    ScriptRunner(ScriptBindings &bindings, ScriptGameAccess &game) : bindings_(bindings), game_(game) {}

    // Compiles the action; with `useStoredList` its referenced actors are kept, otherwise found
    // again in its text. Any message at all leaves it uncompiled.
    bool compile(ScriptAction &action, bool useStoredList, bool keepErrors = false);
    // Runs a compiled action; false when it is not compiled.
    bool run(ScriptAction &action, ActorSerial eventActor, ActorSerial collideActor);
    // Removes the action's function, and its referenced names when asked.
    void destroy(ScriptAction &action, bool removeNames);

    // An actor whose record a running script received: its changes are applied after the run.
    void touch(ActorSerial actor) { touched_.push_back(actor); }
    // MoveTo("Collide Actor", ...) leaves the event actor's new velocities in the collide record as
    // well, so the running script sees the collide actor move the same way.
    void copyVelocitiesToCollide();
    int runDepth() const { return depth_; }
    // The actors of the run in progress; kNoActor between runs.
    ActorSerial eventActor() const { return eventActor_; }
    ActorSerial collideActor() const { return collideActor_; }
    // The action's generated names count from here, so two runtimes never collide.
    void setNameCounterBase(long base) { nameCounter_ = base; }

private:
    struct SavedRun {
        int32_t frame, realFps, xmouse, ymouse;
        double musicvol;
        std::vector<Value> cells;
        std::vector<ActorSerial> touched;
    };

    bool compileOnce(ScriptAction &action, bool useStoredList, bool asCondition);
    void bindNamed(const ScriptAction &action, ActorSerial eventActor, ActorSerial collideActor);
    void applyNamed(const ScriptAction &action, ActorSerial eventActor, ActorSerial collideActor);
    uint32_t recordOrEmpty(ActorSerial actor);

    ScriptBindings &bindings_;
    ScriptGameAccess &game_;
    int depth_ = 0;
    long nameCounter_ = 0;
    std::vector<ActorSerial> touched_;
    std::vector<SavedRun> saved_;
    ActorSerial eventActor_ = kNoActor;
    ActorSerial collideActor_ = kNoActor;
};

}  // namespace tessary
