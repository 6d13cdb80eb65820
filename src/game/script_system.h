#pragma once
// The script system's part in loading and unloading a game. Pure: a game without scripts uses
// NullScriptSystem (game/null_systems.h).

#include <cstdint>
#include <span>
#include <vector>

#include "data/game_file_format.h"
#include "data/guarded_read_stream.h"
#include "data/rt_string.h"
#include "game/actor_registry.h"
#include "game/script_actor_record.h"

namespace tessary {

class GameServices;

class GameScriptSystem {
public:
    virtual ~GameScriptSystem() = default;
    virtual void attach(GameServices &services) = 0;
    // Declares the actor name as a script symbol unless a symbol of that name exists.
    virtual void declareActorName(const RtString &name) = 0;
    virtual void loadActorVariables(const std::vector<ActorVariableDeclaration> &declarations) = 0;
    // Compiles the items, or keeps them to compile later when the game is embedded.
    virtual void loadGlobalCode(const std::vector<GlobalCodeItem> &items, bool embedded) = 0;
    virtual void clearGlobalCode() = 0;
    virtual void declareGameVariable(const GameVariableRecord &variable) = 0;
    virtual void removeGameVariable(const RtString &name) = 0;
    // Zeroes every game variable's storage (game mode starts).
    virtual void resetGameVariables() = 0;
    // The bytes scripts see as the declared game variable's value (saved and loaded by name);
    // empty when no variable of that name is declared.
    virtual std::span<uint8_t> gameVariableStorage(const RtString &name) = 0;
    // A whole script record of the sequential layout, registered under its name; a failure marks
    // `in` failed with its reason.
    virtual bool readScriptRecord(GuardedReadStream &in, uint32_t formatVersion) = 0;
    // Compiles the named scripts: each with its referenced actors recomputed from its text, or (a
    // second pass) only those that failed, with their stored lists.
    virtual void compileScripts(bool failedOnlyWithStoredLists) = 0;
    virtual void destroyScripts() = 0;
    // Where actors keep their script records: script memory once scripts run.
    virtual ActorRecordMemory &actorRecordMemory() = 0;
    // Runs the script a Script Editor or Conditional Action names, for its event and collide actors
    // (kNoActor when none). False when no compiled script has that name; `conditionResult`, when
    // given, receives the script's condition value (0 when it did not run).
    virtual bool runScript(const RtString &name, ActorSerial eventActor, ActorSerial collideActor,
                           int32_t *conditionResult) = 0;
};

}  // namespace tessary
