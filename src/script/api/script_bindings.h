#pragma once
// What the host installs in the script engine for a game: the `Actor` type and the per-actor records
// that mirror it, the three shared records, the variables bound to the event actor, the host
// variables, the game's constants and the functions scripts call. Everything scripts can address
// lives in script memory at addresses that never move while they are referenced.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "script/api/actor_type_text.h"
#include "script/diagnostics/error_sink.h"
#include "script/library/c_library.h"
#include "script/script_engine.h"

namespace tessary {

// The variables scripts reach at fixed host addresses; laid out as scripts see them.
struct HostVariables {
    int32_t frame;
    int32_t real_fps;
    int32_t xmouse;
    int32_t ymouse;
    double musicvol;
    int32_t conditionalResult;
};

// Appends every non-empty message to the host's error text.
class ErrorTextCollector final : public ErrorSink {
public:
    void receive(std::string_view text) override {
        if (!text.empty()) text_.append(text);
    }
    std::string &text() { return text_; }

private:
    std::string text_;
};

// One script variable bound to a member of the event actor's record.
struct ActorBinding {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;    // bytes of the member
    bool string = false;  // a `char *` carrying the member's bounds
};

// A global variable the game declared, as saved variables see it.
struct GameVariable {
    std::string name;
    int type = 0;
    int32_t arraySize = 0;
    uint32_t address = 0;
    uint32_t size = 0;
};

// The functions the host registers at set-up, in the groups the set-up order places them.
struct ScriptApiFunctions {
    std::vector<CLibraryFunction> gameFunctions;   // input, actions, game control
    std::vector<CLibraryFunction> actorFunctions;  // those returning `Actor *`
    std::vector<CLibraryFunction> drawingFunctions;
    ScriptFileOpener opener = openStdioScriptFile;
};

class ScriptBindings {
public:
    ScriptBindings();
    ~ScriptBindings();
    ScriptBindings(const ScriptBindings &) = delete;
    ScriptBindings &operator=(const ScriptBindings &) = delete;

    // The whole set-up, in its fixed order; false when script memory could not be had.
    [[nodiscard]] bool setUp(ScriptApiFunctions functions);

    ScriptEngine &engine() { return *engine_; }
    std::string &errorText() { return errors_.text(); }
    HostVariables &host();
    uint32_t hostAddress() const { return hostBlock_; }

    uint32_t recordSize() const { return recordSize_; }
    uint32_t invalidRecord() const { return invalidRecord_; }
    uint32_t emptyRecord() const { return emptyRecord_; }
    uint32_t placeholderRecord() const { return placeholderRecord_; }
    // Puts "invalid actor" and -1 back, whatever a script wrote there.
    void restoreSharedRecords();

    const std::vector<ActorBinding> &bindings() const { return bindings_; }
    // Points every event-actor variable at the record at `address`.
    void bindEventActor(uint32_t address);
    // The cells of the three `Actor` variables that are rebound per run.
    void bindCollide(uint32_t address) { bindAggregate(collideCell_, address); }
    void bindParent(uint32_t address) { bindAggregate(parentCell_, address); }
    void bindCreator(uint32_t address) { bindAggregate(creatorCell_, address); }
    // A saved copy of every rebound cell, for nested runs.
    std::vector<Value> saveCells() const;
    void restoreCells(const std::vector<Value> &saved);

    // An actor-name variable at `address`: declared, or its cell rewritten when the name exists.
    bool bindActorName(const std::string &name, uint32_t address);
    void removeName(const std::string &name);

    // The game's actor variables: the type is rebuilt with them; bad entries are skipped. False when
    // the rebuilt type did not compile (the fixed type is kept then).
    bool loadActorVariables(const std::vector<DeclaredActorMember> &declared);
    const std::vector<DeclaredActorMember> &actorVariables() const { return declared_; }
    // Called with the old and new size before the shared records are rebound, so owners of actor
    // records can enlarge theirs.
    void setRecordSizeListener(std::function<void(uint32_t)> listener) { recordSizeListener_ = std::move(listener); }

    // Declares a game variable; false (and nothing declared) when the name or type is refused.
    bool declareGameVariable(const std::string &name, int type, int32_t arraySize);
    void removeGameVariable(const std::string &name);
    const std::vector<GameVariable> &gameVariables() const { return variables_; }
    bool isReservedName(const std::string &name) const;

private:
    bool allocateSharedRecords(uint32_t size);
    void compileActorType();
    uint32_t measureRecordSize();
    void declareEventActorVariables();
    void registerAll(std::vector<CLibraryFunction> &functions);
    void bindAggregate(Value *cell, uint32_t address);
    void redeclareActorNames();
    uint32_t hostInteger();

    ErrorTextCollector errors_;
    std::unique_ptr<ScriptEngine> engine_;
    uint32_t hostBlock_ = 0;
    uint32_t scratch_ = 0;  // host integers the measuring texts store into
    uint32_t recordSize_ = 0;
    uint32_t invalidRecord_ = 0, emptyRecord_ = 0, placeholderRecord_ = 0;
    std::vector<ActorBinding> bindings_;
    std::vector<Value *> bindingCells_;
    Value *collideCell_ = nullptr, *parentCell_ = nullptr, *creatorCell_ = nullptr;
    std::vector<DeclaredActorMember> declared_;
    std::set<std::string> actorNames_;
    std::vector<GameVariable> variables_;
    std::vector<CLibraryFunction> actorFunctions_;
    std::function<void(uint32_t)> recordSizeListener_;
};

}  // namespace tessary
