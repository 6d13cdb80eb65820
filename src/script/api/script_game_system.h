#pragma once
// The script system of the player: the bindings, the game's scripts and its global code, on the
// runtime's services.

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "game/script_system.h"
#include "game/script_variable_exchange.h"
#include "script/api/game_api_functions.h"
#include "script/api/global_code_table.h"
#include "script/api/runtime_game_access.h"
#include "script/api/script_bindings.h"
#include "script/api/script_record_memory.h"
#include "script/api/script_runner.h"

namespace tessary {

class ScriptGameSystem final : public GameScriptSystem {
public:
    // `opener` is how scripts' fopen finds files; the player passes the data-file opener.
    explicit ScriptGameSystem(ScriptFileOpener opener);
    ~ScriptGameSystem() override;

    // False when script memory could not be had; the runtime then runs without scripts.
    bool ready() const { return ready_; }
    void setVariableExchange(ScriptVariableExchange *exchange) { access_.setExchange(exchange); }
    // The operations behind the action functions scripts call.
    void setActorOperations(ActorOperations *operations) { context_->operations = operations; }
    // Where actors are drawn, for getactor and getAllActorsInCollision.
    void setActorQueries(ActorQueries *queries) { context_->queries = queries; }
    // Compiles every script action of the event sets again; one line per action whose script now
    // draws a message (what a redefinition of global code reports).
    std::string affectedScriptActions();

    void attach(GameServices &services) override;
    void declareActorName(const RtString &name) override;
    void loadActorVariables(const std::vector<ActorVariableDeclaration> &declarations) override;
    void loadGlobalCode(const std::vector<GlobalCodeItem> &items, bool embedded) override;
    void clearGlobalCode() override;
    void declareGameVariable(const GameVariableRecord &variable) override;
    void removeGameVariable(const RtString &name) override;
    void resetGameVariables() override;
    std::span<uint8_t> gameVariableStorage(const RtString &name) override;
    bool readScriptRecord(GuardedReadStream &in, uint32_t formatVersion) override;
    void compileScripts(bool failedOnlyWithStoredLists) override;
    void destroyScripts() override;
    ActorRecordMemory &actorRecordMemory() override { return recordMemory_; }
    bool runScript(const RtString &name, ActorSerial eventActor, ActorSerial collideActor,
                   int32_t *conditionResult) override;

    ScriptBindings &bindings() { return bindings_; }
    GlobalCodeTable &globalCode() { return *globalCode_; }
    ScriptAction *script(const std::string &name);

private:
    void enlargeRecords(uint32_t newSize);
    ScriptAction *loadAndCompile(const std::string &name);
    ScriptAction *namedScript(const std::string &name);

    ScriptBindings bindings_;
    RuntimeGameAccess access_;
    ScriptRunner runner_{bindings_, access_};
    ScriptRecordMemory recordMemory_{bindings_};
    std::shared_ptr<GameApiContext> context_ = std::make_shared<GameApiContext>();
    std::unique_ptr<GlobalCodeTable> globalCode_;
    std::map<std::string, ScriptAction> scripts_;
    std::set<std::string> failedLoads_;
    bool ready_ = false;
};

}  // namespace tessary
