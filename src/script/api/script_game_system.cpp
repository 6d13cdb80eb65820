/*
 * Joins the script bindings, the script runner and the game's access layer into the game's script
 * service. The constructor builds the function lists against the shared context and runs the
 * bindings set-up, then publishes bindings, runner and access through the context. When set-up
 * failed, ready_ stays false and each entry point that checks it does nothing. Scripts are kept in
 * scripts_ by name, read from the game file up front or, for indexed games, on first use. A
 * compile with stored lists that fails is retried once after the game's pending global code
 * compiles, and each actor type change first grows existing actor records through enlargeRecords.
 */
#include "script/api/script_game_system.h"

#include <cstring>
#include <optional>

#include "actors/actor.h"
#include "actors/actor_queries.h"
#include "game/game_services.h"

namespace tessary {

ScriptGameSystem::ScriptGameSystem(ScriptFileOpener opener) {
    ScriptApiFunctions functions;
    addGameFunctions(functions.gameFunctions, context_);
    addActorFunctions(functions.actorFunctions, context_);
    addDrawingFunctions(functions.drawingFunctions, context_);
    functions.opener = std::move(opener);
    ready_ = bindings_.setUp(std::move(functions));
    // Published even when set-up failed, so the context holds these pointers in both cases.
    context_->bindings = &bindings_;
    context_->runner = &runner_;
    context_->access = &access_;
    if (!ready_) return;
    // Key state and key text blocks are sized by GameApiContext and are allocated only after a
    // successful set-up.
    context_->keyStateBlock = bindings_.engine().allocateHostBlock(GameApiContext::kKeyStateBytes);
    context_->keyTextBlock = bindings_.engine().allocateHostBlock(GameApiContext::kKeyTextBytes);
    globalCode_ = std::make_unique<GlobalCodeTable>(bindings_);
    // Registered once the global code table exists; from here on, each actor type change grows
    // existing records before the shared records are rebound.
    bindings_.setRecordSizeListener([this](uint32_t size) { enlargeRecords(size); });
    // The table is given the places whose scripts no longer compile, as collected by
    // affectedScriptActions.
    globalCode_->setScriptCheck([this] { return affectedScriptActions(); });
}

ScriptGameSystem::~ScriptGameSystem() = default;

void ScriptGameSystem::attach(GameServices &services) { access_.attach(services); }

// Declared only when no symbol of that name exists, and bound to the empty record until an actor
// is found.
void ScriptGameSystem::declareActorName(const RtString &name) {
    if (!ready_) return;
    std::string n = name.str();
    if (!bindings_.engine().hasSymbol(n)) bindings_.bindActorName(n, bindings_.emptyRecord());
}

// Records are enlarged before anything is rebound to them: new blocks, old bytes copied.
void ScriptGameSystem::enlargeRecords(uint32_t newSize) {
    // Only actors whose records live in this system's recordMemory_ are touched. Each variables or
    // shadow block with a script address gets a new block of newSize, receives min(old, new)
    // bytes, and then its old block is released; a failed allocation leaves that block as it was.
    GameServices *services = access_.services();
    if (!services) return;
    for (ActorSerial serial : services->actors().allActors()) {
        Actor *actor = services->actors().actor(serial);
        if (!actor || actor->recordMemory != &recordMemory_) continue;
        for (ActorRecordBlock *block : {&actor->variables, &actor->shadowVariables}) {
            if (!block->record || block->scriptAddress == 0) continue;
            uint32_t address = bindings_.engine().allocateHostBlock(newSize);
            void *bytes = bindings_.engine().memory().at(address, newSize);
            if (!bytes) continue;
            uint32_t oldSize = bindings_.engine().memory().blockSize(block->scriptAddress);
            std::memcpy(bytes, block->record, std::min(oldSize, newSize));
            bindings_.engine().releaseHostBlock(block->scriptAddress);
            *block = ActorRecordBlock{static_cast<ScriptActorRecord *>(bytes), address};
        }
    }
}

// Declarations are passed on as name and type; the result of the rebuild is not used here.
void ScriptGameSystem::loadActorVariables(const std::vector<ActorVariableDeclaration> &declarations) {
    if (!ready_) return;
    std::vector<DeclaredActorMember> declared;
    for (const ActorVariableDeclaration &d : declarations) declared.push_back({d.name.str(), int(d.type)});
    (void)bindings_.loadActorVariables(declared);
}

void ScriptGameSystem::loadGlobalCode(const std::vector<GlobalCodeItem> &items, bool embedded) {
    if (!ready_) return;
    std::vector<std::pair<std::string, std::string>> units;
    for (const GlobalCodeItem &item : items) units.push_back({item.name.str(), item.text.str()});
    globalCode_->read(units, embedded);
}

void ScriptGameSystem::clearGlobalCode() {
    if (!ready_) return;
    globalCode_->clear();
    // The next game starts from the fixed actor type.
    (void)bindings_.loadActorVariables({});
}

void ScriptGameSystem::declareGameVariable(const GameVariableRecord &variable) {
    if (ready_) (void)bindings_.declareGameVariable(variable.name.str(), variable.type, variable.arraySize);
}

void ScriptGameSystem::removeGameVariable(const RtString &name) {
    if (!ready_) return;
    bindings_.removeName(name.str());
    bindings_.removeGameVariable(name.str());
}

// Zeroes each declared variable's whole storage, arrays included; no ready_ check is needed
// because the list stays empty unless a declaration succeeded.
void ScriptGameSystem::resetGameVariables() {
    for (const GameVariable &v : bindings_.gameVariables())
        if (void *p = bindings_.engine().memory().at(v.address, v.size)) std::memset(p, 0, v.size);
}

// The live bytes of the named variable, or an empty span when the name is unknown or its memory
// cannot be reached.
std::span<uint8_t> ScriptGameSystem::gameVariableStorage(const RtString &name) {
    std::string n = name.str();
    for (const GameVariable &v : bindings_.gameVariables())
        if (v.name == n)
            if (void *p = bindings_.engine().memory().at(v.address, v.size)) return {static_cast<uint8_t *>(p), v.size};
    return {};
}

// The record is read from the stream even when not ready, so reading the game file stays in step.
// An action with the same name replaces the old one after the runner destroys it.
bool ScriptGameSystem::readScriptRecord(GuardedReadStream &in, uint32_t formatVersion) {
    ScriptAction action;
    if (!readScriptAction(in, formatVersion, action)) return false;
    if (!ready_) return true;
    std::string name = action.functionName;
    auto existing = scripts_.find(name);
    if (existing != scripts_.end()) runner_.destroy(existing->second, false);
    scripts_[name] = std::move(action);
    return true;
}

// With the flag false, every script compiles with false. With it true, only actions not yet
// compiled are tried, and a failure leads to compilePending and one retry.
void ScriptGameSystem::compileScripts(bool failedOnlyWithStoredLists) {
    if (!ready_) return;
    for (auto &[name, action] : scripts_) {
        if (!failedOnlyWithStoredLists) {
            (void)runner_.compile(action, false);
            continue;
        }
        if (action.compiled) continue;
        if (runner_.compile(action, true)) continue;
        // The game's pending global code may declare what the script needs.
        globalCode_->compilePending();
        (void)runner_.compile(action, true);
    }
}

// failedLoads_ is cleared too, so the next game may try loading those names again.
void ScriptGameSystem::destroyScripts() {
    for (auto &[name, action] : scripts_) runner_.destroy(action, false);
    scripts_.clear();
    failedLoads_.clear();
}

// Falls back to the name prefixed with ex: a lookup of foo also finds exfoo.
ScriptAction *ScriptGameSystem::namedScript(const std::string &name) {
    auto it = scripts_.find(name);
    if (it == scripts_.end()) it = scripts_.find("ex" + name);
    return it != scripts_.end() ? &it->second : nullptr;
}

ScriptAction *ScriptGameSystem::script(const std::string &name) {
    if (ScriptAction *found = namedScript(name)) return found;
    return loadAndCompile(name);
}

// Recompiles the action at each place scripts are used and collects, one per line, the places
// whose compile left error text; the text is cleared before each compile and at the end.
std::string ScriptGameSystem::affectedScriptActions() {
    std::string lines;
    if (!context_->queries) return lines;
    for (const ScriptActionSite &site : context_->queries->scriptActionSites()) {
        ScriptAction *action = namedScript(site.scriptName);
        if (!action) continue;
        bindings_.errorText().clear();
        (void)runner_.compile(*action, true, true);
        if (!bindings_.errorText().empty()) lines += site.place + "\n";
    }
    bindings_.errorText().clear();
    return lines;
}

// Games that index their records keep scripts in the game file until an action first needs one.
ScriptAction *ScriptGameSystem::loadAndCompile(const std::string &name) {
    GameServices *services = access_.services();
    SDL_RWops *stream = services ? services->gameStream() : nullptr;
    // A name whose read failed once is not read again.
    if (!stream || failedLoads_.count(name)) return nullptr;
    std::optional<uint32_t> position = services->indexes().script(RtString(name));
    if (!position) return nullptr;
    // The stream position is saved and restored around the read, so the caller's reading continues
    // where it was.
    int64_t saved = SDL_RWtell(stream);
    SDL_RWseek(stream, int(*position), RW_SEEK_SET);
    ScriptAction action;
    bool read;
    {
        // The reader lives in its own scope, so it is destroyed before the stream seeks back.
        GuardedReadStream in(stream);
        read = readScriptAction(in, services->formatVersion(), action);
    }
    SDL_RWseek(stream, int(saved), RW_SEEK_SET);
    if (!read) {
        failedLoads_.insert(name);
        return nullptr;
    }
    // Kept under the name the action asked for: a record without a function name (the player makes
    // one up) or with another one is found again at the next run instead of being read anew.
    ScriptAction &stored = scripts_[name];
    stored = std::move(action);
    if (!runner_.compile(stored, true)) {
        globalCode_->compilePending();
        (void)runner_.compile(stored, true);
    }
    return &stored;
}

bool ScriptGameSystem::runScript(const RtString &name, ActorSerial eventActor, ActorSerial collideActor,
                                 int32_t *conditionResult) {
    // Cleared first, so every early return leaves the condition false.
    if (conditionResult) *conditionResult = 0;
    ScriptAction *action = ready_ ? script(name.str()) : nullptr;
    // A conditional whose script did not compile counts as false.
    if (!action || !runner_.run(*action, eventActor, collideActor)) return false;
    // The script's conditionalResult host variable is copied out only after a successful run.
    if (conditionResult) *conditionResult = bindings_.host().conditionalResult;
    return true;
}

}  // namespace tessary
