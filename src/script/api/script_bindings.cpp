/*
 * Installs a game's script surface in the engine and keeps it consistent as the actor type
 * changes. setUp allocates the three shared records, the host block and an 8-byte scratch block.
 * It then compiles, in order, the constants, the Actor type, the host variables at fixed
 * addresses, the event-actor variables and the function prototypes. Layout facts the host cannot
 * compute itself are measured by compiling small texts that store results into scratch while the
 * run flag is set on: the record size, each declared member's offset, and a game variable's
 * address and size. loadActorVariables rebuilds the type, reallocates the shared records at the
 * new size and redeclares the names bound to the old type; the bind and save/restore methods then
 * rewrite the event-actor and collide/parent/creator cells for each run.
 */
#include "script/api/script_bindings.h"

#include <cmath>
#include <cstring>

#include "game/script_actor_record.h"
#include "script/api/game_constants.h"
#include "script/api/math_helpers.h"
#include "script/c_library_registration.h"

namespace tessary {

namespace {

// Record size used for the fixed Actor type, and the fallback size when declared members make the
// rebuilt type fail to compile or measure as zero.
constexpr uint32_t kFixedRecordSize = 496;
// Longer names are cut by the engine; nothing the game declares needs more.
constexpr int32_t kMaxGameArray = 1 << 20;

// Names of the host-address variables; isReservedName refuses these so a game variable cannot take
// one of them.
const char *const kHostNames[] = {"frame",   "real_fps", "xmouse",  "ymouse", "musicvol", "conditionalResult",
                                  "collide", "parent",   "creator", "pathpos"};

// Bytes each fixed member takes in the record as declareEventActorVariables lays it out; Int and
// Long both take 4, and strings take their whole fixed buffer.
uint32_t memberSize(MemberKind kind) {
    switch (kind) {
    case MemberKind::Int:
    case MemberKind::Long: return 4;
    case MemberKind::Double: return 8;
    case MemberKind::Text: return kMaxScriptText;
    case MemberKind::Name: return kActorNameSize;
    case MemberKind::CloneName: return kCloneNameSize;
    }
    return 0;
}

// Type spelling for the declaration text; any kind other than Double or Long is spelled int, and
// only scalar kinds reach this.
const char *scalarType(MemberKind kind) {
    return kind == MemberKind::Double ? "double" : kind == MemberKind::Long ? "long" : "int";
}

// String members are bound as `char *` cells carrying their member's bounds, instead of as
// variables placed at an address.
bool isStringKind(MemberKind kind) {
    return kind == MemberKind::Text || kind == MemberKind::Name || kind == MemberKind::CloneName;
}

}  // namespace

// The engine exists from the start, so nothing reaches a null one before set-up.
ScriptBindings::ScriptBindings() : engine_(std::make_unique<ScriptEngine>(&errors_)) {}
ScriptBindings::~ScriptBindings() = default;

// Dereferences what memory().at returns for the whole struct, so it needs setUp to have allocated
// hostBlock_ first.
HostVariables &ScriptBindings::host() {
    return *static_cast<HostVariables *>(engine_->memory().at(hostBlock_, sizeof(HostVariables)));
}

uint32_t ScriptBindings::hostInteger() { return scratch_; }

// The shared records come first because the event-actor and collide/parent/creator variables are
// declared at the placeholder and empty record addresses. The Actor type must compile before the
// declarations that use it, and the actor functions are registered inside
// declareEventActorVariables.
bool ScriptBindings::setUp(ScriptApiFunctions functions) {
    if (!allocateSharedRecords(kFixedRecordSize)) return false;
    hostBlock_ = engine_->allocateHostBlock(sizeof(HostVariables));
    // Eight bytes because declareGameVariable reads two 32-bit results here, the address at +0 and
    // the size at +4; the other measuring texts use the first four.
    scratch_ = engine_->allocateHostBlock(8);
    if (hostBlock_ == 0 || scratch_ == 0) return false;

    engine_->defineMacro("true=1");
    engine_->defineMacro("false=0");
    // 4·atan(1) is pi, printed with %f, so PI carries six decimals: 3.141593.
    engine_->compileFormatted("const double PI=%f;", 4.0 * std::atan(1.0));
    defineGameConstants(*engine_);
    compileActorType();
    recordSize_ = kFixedRecordSize;
    defineKeyConstants(*engine_);
    registerAll(functions.gameFunctions);

    // Host variables are declared with `@ address`, so scripts read and write the HostVariables
    // fields in place. For example, musicvol sits at hostBlock_ + 16, after the four int32 fields.
    auto hostAt = [&](size_t offset) { return long(hostBlock_ + offset); };
    for (auto [name, offset] :
         {std::pair{"frame", offsetof(HostVariables, frame)}, std::pair{"real_fps", offsetof(HostVariables, real_fps)},
          std::pair{"xmouse", offsetof(HostVariables, xmouse)}, std::pair{"ymouse", offsetof(HostVariables, ymouse)}})
        engine_->compileFormatted("int %s @ %ld;", name, hostAt(offset));
    engine_->compileFormatted("double %s @ %ld;", "musicvol", hostAt(offsetof(HostVariables, musicvol)));
    engine_->compileFormatted("int conditionalResult @ %ld;", hostAt(offsetof(HostVariables, conditionalResult)));

    // Kept because declareEventActorVariables registers them again each time the Actor type is
    // rebuilt.
    actorFunctions_ = std::move(functions.actorFunctions);
    declareEventActorVariables();

    std::vector<CLibraryFunction> helpers;
    addMathHelpers(helpers);
    registerAll(helpers);
    registerAll(functions.drawingFunctions);
    return registerCLibrary(*engine_, std::move(functions.opener));
}

bool ScriptBindings::allocateSharedRecords(uint32_t size) {
    // New blocks first: a failure leaves the old records bound.
    uint32_t invalid = engine_->allocateHostBlock(size);
    uint32_t empty = engine_->allocateHostBlock(size);
    uint32_t placeholder = engine_->allocateHostBlock(size);
    // If any allocation failed, the ones that succeeded are released, so a partial set never stays
    // allocated and the old records stay in use.
    if (invalid == 0 || empty == 0 || placeholder == 0) {
        for (uint32_t a : {invalid, empty, placeholder})
            if (a) engine_->releaseHostBlock(a);
        return false;
    }
    uint32_t old[] = {invalidRecord_, emptyRecord_, placeholderRecord_};
    invalidRecord_ = invalid;
    emptyRecord_ = empty;
    placeholderRecord_ = placeholder;
    recordSize_ = size;
    // The new blocks are zeroed and the invalid record relabelled before the old blocks are
    // released.
    restoreSharedRecords();
    for (uint32_t a : old)
        if (a) engine_->releaseHostBlock(a);
    return true;
}

// Zeroes all three records over recordSize_ bytes, then writes the invalid record's name and a
// cloneindex of -1, so scripts reaching it see those values.
void ScriptBindings::restoreSharedRecords() {
    ScriptMemory &memory = engine_->memory();
    for (uint32_t a : {invalidRecord_, emptyRecord_, placeholderRecord_})
        if (void *p = memory.at(a, recordSize_)) std::memset(p, 0, recordSize_);
    auto *invalid = memory.as<ScriptActorRecord>(invalidRecord_);
    copyToField(invalid->name, sizeof invalid->name, "invalid actor");
    invalid->cloneindex = -1;
}

void ScriptBindings::compileActorType() { engine_->compile(actorTypeText(declared_)); }

// Takes the Actor size with trailing padding: in a struct of an Actor followed by a char, the char
// lands at the first offset after the Actor, and the text stores that offset into scratch. The
// helper symbols are removed before and after, so the text can compile again on the next rebuild.
uint32_t ScriptBindings::measureRecordSize() {
    engine_->removeSymbol("_tsyActors1");
    engine_->removeSymbol("_tsyActorAlign");
    engine_->removeSymbol("_tsyt");
    bool wasRunning = engine_->runFlag();
    // Set on around the compile, as in the other measuring texts here, so the assignment in the
    // text takes effect; the previous state is restored afterwards.
    engine_->setRunFlag(true);
    *engine_->memory().as<int32_t>(scratch_) = 0;
    engine_->compileFormatted(
        "long _tsyActors1 @ %ld;\t\t\t\t\t\t\t\t\t\t\t\t  \t\t\t\t\t struct _tsyActorAlign {\t\t\t\t\t Actor "
        "a;\t\t\t\t\t "
        "char b;\t\t\t\t\t };\t\t\t\t\t \t\t\t\t\t struct _tsyActorAlign _tsyt;\t\t\t\t\t _tsyActors1 = (char "
        "*)&_tsyt.b - "
        "(char *)&_tsyt.a;",
        long(scratch_));
    engine_->setRunFlag(wasRunning);
    int32_t size = *engine_->memory().as<int32_t>(scratch_);
    engine_->removeSymbol("_tsyActors1");
    engine_->removeSymbol("_tsyActorAlign");
    engine_->removeSymbol("_tsyt");
    // Zero stays zero and a negative offset also gives zero; loadActorVariables treats either as a
    // failed type and falls back to the fixed one.
    return size > 0 ? uint32_t(size) : 0;
}

// Each native is registered under its name before its prototype compiles; entries without a
// prototype are only registered.
void ScriptBindings::registerAll(std::vector<CLibraryFunction> &functions) {
    for (CLibraryFunction &f : functions) {
        engine_->registerBuiltin(f.name, f.native);
        if (f.prototype) engine_->compile(f.prototype);
    }
}

// Rebuilds the per-actor script variables from scratch. Fixed members get offsets computed here,
// declared members get offsets measured from the compiled Actor type, and each binding's cell is
// remembered so bindEventActor can repoint it.
void ScriptBindings::declareEventActorVariables() {
    bindings_.clear();
    bindingCells_.clear();
    const long placeholder = long(placeholderRecord_);
    uint32_t offset = 0;
    for (const ActorMember &m : fixedActorMembers()) {
        uint32_t size = memberSize(m.kind);
        // Members are laid out by the script rules: each on its own size's boundary, strings on one.
        uint32_t align = isStringKind(m.kind) ? 1 : size;
        // Rounds up to the alignment: a Double after one 4-byte Int at offset 0 moves from
        // (4+7)/8*8 = 8, and strings, aligned on 1, never move.
        offset = (offset + align - 1) / align * align;
        // Removed first so that a rebuild after a type change can declare the same name again.
        engine_->removeSymbol(m.name);
        if (isStringKind(m.kind))
            engine_->compileFormatted("char *%s;", m.name);
        else
            engine_->compileFormatted("%s %s @ %ld;", scalarType(m.kind), m.name, placeholder + long(offset));
        // The offset is relative to the start of a record, so the same binding serves every
        // actor's record.
        bindings_.push_back({m.name, offset, size, isStringKind(m.kind)});
        offset += size;
    }
    if (!declared_.empty()) {
        bool wasRunning = engine_->runFlag();
        engine_->setRunFlag(true);
        // _tsy_Actor is a throwaway instance used only to take member addresses; each member's
        // offset is written into scratch.
        engine_->compileFormatted("long _tsyActor_offset1 @ %ld;\t\t\t\t\t Actor _tsy_Actor;", long(scratch_));
        for (const DeclaredActorMember &d : declared_) {
            *engine_->memory().as<int32_t>(scratch_) = -1;
            engine_->compileFormatted("_tsyActor_offset1 = (char *)&_tsy_Actor.%s - (char *)&_tsy_Actor;",
                                      d.name.c_str());
            int32_t at = *engine_->memory().as<int32_t>(scratch_);
            // The -1 preset survives only if the offset text did not run, so a member the type
            // lacks is skipped instead of being bound at a negative offset.
            if (at < 0) continue;
            engine_->removeSymbol(d.name);
            // Type 2 is a string of kMaxScriptText bytes, type 0 a 4-byte long, and the remaining
            // accepted type an 8-byte double.
            if (d.type == 2)
                engine_->compileFormatted("char *%s;", d.name.c_str());
            else
                engine_->compileFormatted("%s%s @ %ld;", d.type == 0 ? "long " : "double ", d.name.c_str(),
                                          placeholder + long(at));
            bindings_.push_back({d.name, uint32_t(at),
                                 d.type == 2   ? uint32_t(kMaxScriptText)
                                 : d.type == 0 ? 4u
                                               : 8u,
                                 d.type == 2});
        }
        engine_->setRunFlag(wasRunning);
        engine_->removeSymbol("_tsyActor_offset1");
        engine_->removeSymbol("_tsy_Actor");
    }
    // Cells are fetched after all the declarations so each index matches bindings_; a name with no
    // global cell is stored as null and skipped when binding.
    for (const ActorBinding &b : bindings_) bindingCells_.push_back(engine_->globalCell(b.name));
    // Until a run binds a real actor, these variables point at the placeholder record.
    bindEventActor(placeholderRecord_);

    // collide, parent and creator start on the empty record; bindCollide, bindParent and
    // bindCreator move them for each run.
    for (const char *name : {"collide", "parent", "creator"}) {
        engine_->removeSymbol(name);
        engine_->compileFormatted("Actor %s @ %ld;", name, long(emptyRecord_));
    }
    collideCell_ = engine_->globalCell("collide");
    parentCell_ = engine_->globalCell("parent");
    creatorCell_ = engine_->globalCell("creator");

    // Re-registered because the Actor type their prototypes use was just removed and compiled
    // again.
    for (CLibraryFunction &f : actorFunctions_) engine_->removeSymbol(f.name);
    registerAll(actorFunctions_);
}

// String cells get bounds covering exactly their member: a 32-byte member at offset 40 of a record
// at 1000 spans 1040 to 1072. Scalar cells are given the full 32-bit range.
void ScriptBindings::bindEventActor(uint32_t address) {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Value *cell = bindingCells_[i];
        if (!cell) continue;
        const ActorBinding &b = bindings_[i];
        uint32_t at = address + b.offset;
        *cell = b.string ? pointerValue(at, at, at + b.size) : pointerValue(at, 0, 0xFFFFFFFFu);
    }
}

// The bounds cover a whole record, so any member access through an Actor variable stays inside
// them.
void ScriptBindings::bindAggregate(Value *cell, uint32_t address) {
    if (cell) *cell = pointerValue(address, address, address + recordSize_);
}

// The order is the binding cells, then collide, parent and creator; null cells are saved as empty
// Values so positions stay aligned for restoreCells.
std::vector<Value> ScriptBindings::saveCells() const {
    std::vector<Value> saved;
    saved.reserve(bindingCells_.size() + 3);
    for (Value *cell : bindingCells_) saved.push_back(cell ? *cell : Value{});
    for (Value *cell : {collideCell_, parentCell_, creatorCell_}) saved.push_back(cell ? *cell : Value{});
    return saved;
}

// Stops early when saved is shorter, leaving the remaining cells as they are; null cells use up
// their slot without being written.
void ScriptBindings::restoreCells(const std::vector<Value> &saved) {
    size_t i = 0;
    for (Value *cell : bindingCells_) {
        if (i >= saved.size()) return;
        if (cell) *cell = saved[i];
        ++i;
    }
    for (Value *cell : {collideCell_, parentCell_, creatorCell_}) {
        if (i >= saved.size()) return;
        if (cell) *cell = saved[i];
        ++i;
    }
}

// An existing global keeps its cell. A new name must be a plain identifier, and only names
// declared here are remembered in actorNames_ for redeclaration after a type change.
bool ScriptBindings::bindActorName(const std::string &name, uint32_t address) {
    if (Value *cell = engine_->globalCell(name); cell && engine_->hasSymbol(name)) {
        // Compiled scripts address the name by its cell, so the cell is rewritten, never moved; its
        // bounds cover one record so member accesses pass the checks.
        bindAggregate(cell, address);
        return true;
    }
    if (!isPlainIdentifier(name)) return false;
    if (!engine_->compileFormatted("Actor %s @ %ld;", name.c_str(), long(address))) return false;
    actorNames_.insert(name);
    return true;
}

// Forgets the name for redeclaration and removes the symbol only when the engine has one.
void ScriptBindings::removeName(const std::string &name) {
    actorNames_.erase(name);
    if (engine_->hasSymbol(name)) engine_->compileFormatted(":rm %s", name.c_str());
}

// Each remembered name is removed and declared again with the new Actor type, pointing at the
// empty record until it is rebound.
void ScriptBindings::redeclareActorNames() {
    for (const std::string &name : actorNames_) {
        engine_->removeSymbol(name);
        engine_->compileFormatted("Actor %s @ %ld;", name.c_str(), long(emptyRecord_));
    }
}

// Fixed members, host variable names and the game's declared members are all refused as game
// variable names.
bool ScriptBindings::isReservedName(const std::string &name) const {
    for (const ActorMember &m : fixedActorMembers())
        if (name == m.name) return true;
    for (const char *h : kHostNames)
        if (name == h) return true;
    for (const DeclaredActorMember &d : declared_)
        if (name == d.name) return true;
    return false;
}

// A repeated name keeps its first occurrence; names of fixed members, types outside 0..2 and names
// that are not plain identifiers are dropped.
bool ScriptBindings::loadActorVariables(const std::vector<DeclaredActorMember> &declared) {
    std::vector<DeclaredActorMember> accepted;
    for (const DeclaredActorMember &d : declared) {
        bool duplicate = false;
        for (const DeclaredActorMember &a : accepted) duplicate |= a.name == d.name;
        bool fixed = false;
        for (const ActorMember &m : fixedActorMembers()) fixed |= d.name == m.name;
        if (duplicate || fixed || d.type > 2 || d.type < 0 || !isPlainIdentifier(d.name)) continue;
        accepted.push_back(d);
    }
    // With nothing to add and nothing to remove, the type is left untouched.
    if (accepted.empty() && declared_.empty()) return true;

    for (const DeclaredActorMember &d : declared_) engine_->removeSymbol(d.name);
    engine_->removeSymbol("Actor");
    engine_->removeSymbol("stActorVars");
    declared_ = accepted;
    // Cleared so that any error text left afterwards comes from this compile and the measurement.
    errors_.text().clear();
    compileActorType();
    uint32_t size = measureRecordSize();
    if (size == 0 || !errors_.text().empty()) {
        // The declared members broke the type: the fixed one stays.
        engine_->removeSymbol("Actor");
        engine_->removeSymbol("stActorVars");
        declared_.clear();
        compileActorType();
        size = kFixedRecordSize;
    }
    // The listener receives the new size before the shared records move, so existing actor records
    // can grow first.
    if (recordSizeListener_) recordSizeListener_(size);
    if (!allocateSharedRecords(size)) return false;
    // Names declared with the old type would still see its members.
    redeclareActorNames();
    declareEventActorVariables();
    // True when the declared members took effect or none were accepted; false when accepted
    // members were dropped by the fallback, for example one accepted member that broke the type.
    return !declared_.empty() || accepted.empty();
}

// The name checks come first, then an array size above kMaxGameArray is refused; a size below 1
// declares a scalar.
bool ScriptBindings::declareGameVariable(const std::string &name, int type, int32_t arraySize) {
    if (type < 0 || type > 2 || !isPlainIdentifier(name) || isReservedName(name) || engine_->hasSymbol(name))
        return false;
    if (arraySize > kMaxGameArray) return false;
    engine_->removeSymbol("_tsyAddr");
    engine_->removeSymbol("_tsySize");
    bool wasRunning = engine_->runFlag();
    engine_->setRunFlag(true);
    int32_t *out = engine_->memory().as<int32_t>(scratch_);
    // Both results are preset to 0, so a declaration that failed reads back as address 0.
    out[0] = out[1] = 0;
    engine_->compileFormatted("long _tsyAddr @ %ld;\t\t\t\t\t long _tsySize @ %ld;", long(scratch_),
                              long(scratch_) + 4);
    const char *c = name.c_str();
    bool array = arraySize >= 1;
    bool declared;
    if (type == 0)
        declared = array ? engine_->compileFormatted("long %s[%ld];", c, long(arraySize))
                         : engine_->compileFormatted("long %s;", c);
    else if (type == 1)
        declared = array ? engine_->compileFormatted("double %s[%ld];", c, long(arraySize))
                         : engine_->compileFormatted("double %s;", c);
    else
        declared = array ? engine_->compileFormatted("char %s[%ld][MAX_SCRIPTTEXT];", c, long(arraySize))
                         : engine_->compileFormatted("char %s[MAX_SCRIPTTEXT];", c);
    // Address and size are taken only after the declaration compiled; sizeof covers the whole
    // array, so a double array of 10 gives 80.
    if (declared) engine_->compileFormatted("_tsyAddr = (long)&%s; _tsySize = sizeof(%s);", c, c);
    engine_->setRunFlag(wasRunning);
    out = engine_->memory().as<int32_t>(scratch_);
    uint32_t address = uint32_t(out[0]), size = uint32_t(out[1]);
    engine_->removeSymbol("_tsyAddr");
    engine_->removeSymbol("_tsySize");
    if (!declared || address == 0) {
        // Never recorded: saving it would write through an address nothing owns.
        removeName(name);
        return false;
    }
    // Any earlier entry with this name is dropped, so variables_ holds one entry per name.
    removeGameVariable(name);
    variables_.push_back({name, type, arraySize, address, size});
    return true;
}

void ScriptBindings::removeGameVariable(const std::string &name) {
    for (auto it = variables_.begin(); it != variables_.end(); ++it)
        if (it->name == name) {
            variables_.erase(it);
            break;
        }
}

}  // namespace tessary
