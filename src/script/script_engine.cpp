/*
 * Implements the engine's host-facing operations over the shared state in ScriptEngineCore.
 * compileUnit feeds a unit through the preprocessor and parser, installs its function bodies and
 * runs its top-level code, or on failure rolls symbols, types, macros, include paths and memory
 * items back to marks taken before the unit. The parser reaches back into the engine through a
 * callback that runs command lines, and the VM reaches back through a releaser for discarded
 * bodies. Around this sit host registration of builtins, commands and macros, symbol removal, a
 * mark-and-scan leak finder and calls to script functions through small generated code blocks.
 */
#include "script/script_engine.h"

#include "script/compile/parser.h"
#include "script/script_engine_core.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>

namespace tessary {

ScriptEngineCore::ScriptEngineCore(ScriptEngine &engine) : vm(engine, memory, items, globals, diagnostics) {}

// The parser is given references into core_ plus a callback, so command lines met while compiling
// go to runCommand; "rm" is registered here so that every engine has it.
ScriptEngine::ScriptEngine(ErrorSink *sink) : core_(std::make_unique<ScriptEngineCore>(*this)) {
    ScriptEngineCore &c = *core_;
    c.diagnostics.setSink(sink);
    parser_ = std::make_unique<ScriptParser>(CompileContext{
        c.diagnostics, c.preprocessor, c.lexer, c.symbols, c.types, c.memory, c.items, c.globals, c.vm,
        c.internedStrings, c.undoLog, [this](const std::string &text, int line) { runCommand(text, line); }});
    c.vm.setBodyReleaser([this](CodeBlock &body) { discardBody(body); });
    registerCommand("rm", [](ScriptEngine &engine, const std::string &arguments, int line) {
        engine.removeCommand(arguments, line);
    });
}

// The parser holds references into core_, so it is destroyed explicitly before any member.
ScriptEngine::~ScriptEngine() { parser_.reset(); }

void ScriptEngine::setErrorSink(ErrorSink *sink) { core_->diagnostics.setSink(sink); }
void ScriptEngine::setRunFlag(bool run) { core_->runFlag = run; }
bool ScriptEngine::runFlag() const { return core_->runFlag; }
const Value &ScriptEngine::lastResult() const { return core_->lastResult; }
const TypeNode *ScriptEngine::lastResultType() const { return core_->lastResultType; }
int ScriptEngine::runDepth() const { return core_->vm.runDepth(); }
long ScriptEngine::diagnosticCount() const { return core_->diagnostics.count(); }
ScriptMemory &ScriptEngine::memory() { return core_->memory; }
const SymbolTable &ScriptEngine::symbols() const { return core_->symbols; }
void ScriptEngine::setLeakTracing(bool on) { core_->leakTracing = on; }

// The trace lambda keeps a raw core pointer; it stays valid because the preprocessor that stores
// the lambda lives inside that same core.
void ScriptEngine::setIncludeTrace(bool on) {
    ScriptEngineCore *core = core_.get();
    if (on)
        core_->preprocessor.setTrace([core](std::string_view text) { core->diagnostics.message(text); });
    else
        core_->preprocessor.setTrace(nullptr);
}

// Tagged permanent, which findLeaks treats as a root, so host blocks are never reported as leaks.
uint32_t ScriptEngine::allocateHostBlock(uint32_t size) {
    return core_->items.allocate(size, MemoryItemTable::kPermanent, "host", 0);
}

void ScriptEngine::releaseHostBlock(uint32_t address) { core_->items.release(address); }

bool ScriptEngine::compile(std::string_view text) { return compileUnit(text); }

// The buffer is sized from the formatted text, so long names are never cut.
bool ScriptEngine::compileFormatted(const char *format, ...) {
    // Two passes: the first vsnprintf only measures. The va_list is copied beforehand because it
    // cannot be reused after a call has consumed it. For "x=%d;" with 42, n is 5, the buffer gets
    // 6 bytes for the terminating NUL, and it is then cut back to 5. A negative n (a formatting
    // failure) returns false without compiling anything.
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return false;
    }
    std::string buffer(size_t(n) + 1, '\0');
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    va_end(again);
    buffer.resize(size_t(n));
    return compileUnit(buffer);
}

// Releases the script memory and global cells a code block owns, once it can no longer run.
void ScriptEngine::discardBody(CodeBlock &body) {
    // The lists are cleared after release so that a second discard of the same body releases
    // nothing twice.
    for (uint32_t address : body.ownedItems) core_->items.release(address);
    for (int32_t cell : body.ownedCells) core_->globals.release(cell);
    body.ownedItems.clear();
    body.ownedCells.clear();
}

bool ScriptEngine::compileUnit(std::string_view text) {
    ScriptEngineCore &c = *core_;
    // Marks are taken before anything is compiled, so a failed unit can be rolled back to exactly
    // this state.
    const uint32_t symbolMark = c.symbols.nextSequence();
    const TypeTable::Mark typeMark = c.types.mark();
    const uint64_t macroMark = c.preprocessor.macros().mark();
    const uint64_t pathMark = c.preprocessor.includePaths().mark();
    const uint64_t itemMark = c.items.mark();
    // A unit can start while another is compiling (compileDepth counts the nesting), so the outer
    // unit's undo actions are set aside and restored at the end. The moved-from vector is cleared
    // because its state is otherwise unspecified.
    std::vector<std::function<void()>> outerUndo = std::move(c.undoLog);
    c.undoLog.clear();
    ++c.compileDepth;

    c.diagnostics.beginUnit();
    c.preprocessor.pushUnit(text);
    c.lexer.reset();
    CodeBlock unit;
    parser_->parseUnit(unit);
    std::vector<ScriptParser::PendingBody> bodies = parser_->takePendingBodies();
    // Failure is judged only by the diagnostics of this unit, so warnings alone never make it
    // fail.
    const bool failed = c.diagnostics.unitFailed();

    // On success each pending body is installed with its input name. Top-level code runs only with
    // the run flag set and a non-empty unit, and the result is kept only when the run halts
    // normally.
    if (!failed) {
        for (auto &pending : bodies) {
            if (ScriptFunction *f = c.vm.function(pending.functionId)) f->inputName = pending.inputName;
            c.vm.setBody(pending.functionId, std::move(pending.body));
        }
        if (c.runFlag && !unit.empty()) {
            Value result{};
            const TypeNode *type = nullptr;
            if (c.vm.run(unit, &result, &type) == ScriptVm::Outcome::Halted) {
                c.lastResult = result;
                c.lastResultType = type;
            }
        }
    } else {
        // On failure the pending bodies are never installed, so their memory and cells are
        // released here.
        for (auto &pending : bodies)
            if (pending.body) discardBody(*pending.body);
    }

    // What the unit kept only for its own run goes now.
    discardBody(unit);
    // Temporary file-scope symbols go after every unit, whether or not it failed.
    for (auto &temporary : c.symbols.removeIf([](const Symbol &s) { return s.temporary && s.level <= 1; }))
        removeSymbolStorage(std::move(temporary));

    if (failed) {
        // The local stack pointer is reset only when no run is in progress; a unit compiled from
        // inside a running script must not pull the stack out from under it.
        if (c.vm.runDepth() == 0 && c.vm.localStackPointer() != 0) {
            c.diagnostics.message("Reset Local Stack Pointer\n");
            c.vm.setLocalStackPointer(0);
        }
        // Undo actions run newest first, so each one sees the state it recorded; the table
        // rollbacks follow.
        for (auto it = c.undoLog.rbegin(); it != c.undoLog.rend(); ++it) (*it)();
        for (auto &symbol : c.symbols.removeSince(symbolMark)) removeSymbolStorage(std::move(symbol));
        c.types.rollBack(typeMark);
        c.preprocessor.macros().rollBack(macroMark);
        c.preprocessor.includePaths().rollBack(pathMark);
        c.items.rollBack(itemMark);
    }
    c.undoLog = std::move(outerUndo);
    --c.compileDepth;
    if (c.leakTracing) reportLeaks();
    return !failed;
}

// Functions lose their VM entry and their cell. Other symbols free storage only for file-scope
// ordinary variables: enum constants, typedefs, locals, symbols without storage and those in other
// namespaces own nothing here.
void ScriptEngine::removeSymbolStorage(std::unique_ptr<Symbol> symbol) {
    ScriptEngineCore &c = *core_;
    if (!symbol) return;
    if (symbol->functionId >= 0) {
        c.vm.removeFunction(symbol->functionId);
        if (symbol->storage >= 0) c.globals.release(symbol->storage);
        return;
    }
    if (symbol->enumConstant || symbol->storageClass == StorageClass::Typedef || symbol->storage < 0 ||
        symbol->nameSpace != kOrdinaryNamespace || symbol->level > 1)
        return;
    // An aggregate not bound with @ has its block address in its cell. The block is released only
    // when it is tagged global storage or unit temporary, so memory of any other tag, such as a
    // host block, is left alone.
    if (symbol->type && isAggregateKind(symbol->type->kind) && !symbol->atAddress) {
        uint32_t block = c.globals[symbol->storage].p.address;
        const MemoryItemTable::Item *item = c.items.find(block);
        if (item && (item->tag == MemoryItemTable::kGlobalStorage || item->tag == MemoryItemTable::kUnitTemporary))
            c.items.release(block);
    }
    c.globals.release(symbol->storage);
}

bool ScriptEngine::hasSymbol(const std::string &name) const {
    bool found = false;
    // The search runs over every symbol in every namespace, whatever input defined it, unlike the
    // lookups below that go through the current input name.
    core_->symbols.forEach([&](const Symbol &s) { found = found || s.name == name; });
    return found;
}

bool ScriptEngine::removeSymbol(const std::string &name) {
    ScriptEngineCore &c = *core_;
    const std::string &input = c.preprocessor.currentInputName();
    // The ordinary namespace is tried first, so when a variable and a tag share a name, one ":rm"
    // removes the variable and a second removes the tag.
    Symbol *s = c.symbols.lookup(kOrdinaryNamespace, name, input);
    if (!s) s = c.symbols.lookup(kTagNamespace, name, input);
    if (!s) return false;
    removeSymbolStorage(c.symbols.remove(s));
    return true;
}

bool ScriptEngine::registerBuiltin(const std::string &name, NativeEntry native) {
    ScriptEngineCore &c = *core_;
    // Returns false when no global cell is free. The cell then holds a function descriptor, so
    // script code that calls through the cell reaches the native entry.
    int32_t cell = c.globals.take();
    if (cell < 0) return false;
    Symbol *s = c.symbols.create(kOrdinaryNamespace, name, 1);
    s->storage = cell;
    s->hasStorage = true;
    s->inputName = c.preprocessor.currentInputName();
    auto fn = std::make_unique<ScriptFunction>();
    fn->name = name;
    fn->builtin = true;
    fn->native = std::move(native);
    fn->cell = cell;
    s->functionId = c.vm.addFunction(std::move(fn));
    c.globals[cell] = functionDescriptor(s->functionId, true);
    return true;
}

void ScriptEngine::registerCommand(const std::string &name, CommandHandler handler) {
    ScriptEngineCore &c = *core_;
    // The symbol is created only once; registering the same name again only replaces the handler.
    if (!c.symbols.lookup(kCommandNamespace, name, c.preprocessor.currentInputName())) {
        Symbol *s = c.symbols.create(kCommandNamespace, name, 0);
        s->type = c.types.basic(TypeKind::HostCommand);
    }
    c.commands[name] = std::move(handler);
}

bool ScriptEngine::defineMacro(std::string_view text) { return core_->preprocessor.defineHostMacro(text); }

void ScriptEngine::runCommand(const std::string &text, int line) {
    ScriptEngineCore &c = *core_;
    // Leading blanks are skipped. A '-' selects a path switch: -I adds an include path, -R removes
    // one and -L lists them.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && text[i] == '-') {
        char letter = i + 1 < text.size() ? text[i + 1] : '\0';
        if (letter == '\0' || std::isspace(static_cast<unsigned char>(letter))) {
            c.diagnostics.error(line, "Expected command switch");
            return;
        }
        if (letter != 'I' && letter != 'R' && letter != 'L') {
            c.diagnostics.error(line, "Unknown command switch");
            return;
        }
        size_t p = i + 2;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        // The path runs to the next blank; a backslash takes the next character as it is.
        std::string path;
        for (; p < text.size() && !std::isspace(static_cast<unsigned char>(text[p])); ++p) {
            if (text[p] == '\\' && p + 1 < text.size()) ++p;
            path += text[p];
        }
        IncludePathList &paths = c.preprocessor.includePaths();
        if (letter == 'I') {
            if (!paths.add(path)) c.diagnostics.warning(line, "Failed to add path");
        } else if (letter == 'R') {
            if (!paths.remove(path)) c.diagnostics.warning(line, "Failed to remove path");
        } else {
            for (const std::string &listed : paths.paths()) c.diagnostics.message(listed + "\n");
        }
        return;
    }
    size_t start = i;
    // A command name is letters, digits, '_' and '$', not starting with a digit; everything after
    // it, leading blanks included, goes to the handler.
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '$'))
        ++i;
    if (i == start || std::isdigit(static_cast<unsigned char>(text[start]))) {
        c.diagnostics.error(line, "Expected an command");
        return;
    }
    std::string name = text.substr(start, i - start);
    auto found = c.commands.find(name);
    if (found == c.commands.end()) {
        c.diagnostics.error(line, "Unknown command");
        return;
    }
    // The handler is copied before the call, so the call does not depend on the map entry, which
    // the handler itself may replace.
    CommandHandler handler = found->second;
    handler(*this, text.substr(i), line);
}

// Takes a comma-separated list such as "12, foo". A number names a memory item by sequence number
// and releases it only when it is currently a leak; an identifier removes that symbol. Any other
// item, an empty one included, reports an error and stops the list, after the earlier items have
// already been handled.
void ScriptEngine::removeCommand(const std::string &arguments, int line) {
    ScriptEngineCore &c = *core_;
    size_t pos = 0;
    for (;;) {
        size_t comma = arguments.find(',', pos);
        std::string item = arguments.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        size_t b = item.find_first_not_of(" \t\r\n");
        size_t e = item.find_last_not_of(" \t\r\n");
        item = b == std::string::npos ? std::string() : item.substr(b, e - b + 1);
        bool digits = !item.empty() && std::all_of(item.begin(), item.end(), [](char ch) {
            return std::isdigit(static_cast<unsigned char>(ch));
        });
        bool identifier = !item.empty() && !std::isdigit(static_cast<unsigned char>(item[0])) &&
                          std::all_of(item.begin(), item.end(), [](char ch) {
                              return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$';
                          });
        if (digits) {
            uint64_t sequence = std::strtoull(item.c_str(), nullptr, 10);
            const MemoryItemTable::Item *found = c.items.findBySequence(sequence);
            // The leak set is recomputed for each numeric item, so releases made earlier in the
            // list are taken into account.
            std::vector<uint32_t> leaks = findLeaks();
            if (found && std::find(leaks.begin(), leaks.end(), found->address) != leaks.end())
                c.items.release(found->address);
            else
                c.diagnostics.error(line, "Memory item " + item + " is not a leak\n");
        } else if (identifier) {
            if (!removeSymbol(item)) c.diagnostics.error(line, "Unknown identifier " + item);
        } else {
            c.diagnostics.error(line, "UnExpected input to rm");
            return;
        }
        if (comma == std::string::npos) return;
        pos = comma + 1;
    }
}

// Every item becomes an entry with a size of at least 1, so a zero-sized block still covers its
// own address. Blocks tagged permanent, code-owned or global storage are roots.
std::vector<uint32_t> ScriptEngine::findLeaks() {
    ScriptEngineCore &c = *core_;
    struct Entry {
        uint32_t address, size;
        bool root, marked;
    };
    std::vector<Entry> entries;
    c.items.forEach([&](const MemoryItemTable::Item &item) {
        bool root = item.tag == MemoryItemTable::kPermanent || item.tag == MemoryItemTable::kCodeOwned ||
                    item.tag == MemoryItemTable::kGlobalStorage;
        entries.push_back({item.address, std::max<uint32_t>(item.size, 1), root, false});
    });
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.address < b.address; });
    std::vector<size_t> work;
    // Finds the entry whose range holds word: upper_bound gives the first entry starting above it,
    // and the one before is the candidate. With entries at 100 (size 8) and 200 (size 4), word 104
    // marks 100, while word 150 falls past 108 and marks nothing.
    auto markWord = [&](uint32_t word) {
        auto it = std::upper_bound(entries.begin(), entries.end(), word,
                                   [](uint32_t w, const Entry &e) { return w < e.address; });
        if (it == entries.begin()) return;
        --it;
        if (word < it->address + it->size && !it->marked) {
            it->marked = true;
            work.push_back(size_t(it - entries.begin()));
        }
    };
    // The scan is conservative. Each 4-byte word at a multiple of 4 from the block start is read
    // in host byte order and treated as a possible address; a range that memory.at cannot supply
    // is skipped.
    auto scan = [&](uint32_t address, uint32_t size) {
        const unsigned char *p = static_cast<const unsigned char *>(c.memory.at(address, size));
        if (!p) return;
        for (uint32_t off = 0; off + 4 <= size; off += 4) {
            uint32_t word;
            std::memcpy(&word, p + off, 4);
            markWord(word);
        }
    };
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].root && !entries[i].marked) {
            entries[i].marked = true;
            work.push_back(i);
        }
    // The global cells and the live part of the local stack are roots too, scanned at 16 bytes per
    // cell or slot.
    scan(ScriptMemory::kGlobalCellsStart, uint32_t(c.globals.used()) * 16u);
    scan(ScriptMemory::kLocalStackStart, c.vm.localStackPointer() * 16u);
    // An entry is marked before it is queued, so each block is scanned at most once even when many
    // words point into it.
    while (!work.empty()) {
        size_t i = work.back();
        work.pop_back();
        scan(entries[i].address, entries[i].size);
    }
    std::vector<uint32_t> leaks;
    for (const Entry &e : entries)
        if (!e.marked) leaks.push_back(e.address);
    return leaks;
}

// One line per leak, giving the sequence number that ":rm" accepts, plus the creation line, file
// and size; leaks whose item is no longer found are skipped.
void ScriptEngine::reportLeaks() {
    ScriptEngineCore &c = *core_;
    std::vector<uint32_t> leaks = findLeaks();
    if (leaks.empty()) return;
    c.diagnostics.message("--- XMEM DUMP\n");
    for (uint32_t address : leaks) {
        const MemoryItemTable::Item *item = c.items.find(address);
        if (!item) continue;
        char text[256];
        std::snprintf(text, sizeof text, "item %ld Create line %d file %s nbytes %lu\n", long(item->sequence),
                      item->line, item->file, static_cast<unsigned long>(item->size));
        c.diagnostics.message(text);
    }
}

Value *ScriptEngine::globalCell(const std::string &name) {
    ScriptEngineCore &c = *core_;
    Symbol *s = c.symbols.lookup(kOrdinaryNamespace, name, c.preprocessor.currentInputName());
    // Only variables with storage that are file-scope, static or bound with @ qualify; functions,
    // enum constants and typedefs have no cell to rebind.
    if (!s || !s->hasStorage || s->storage < 0 || s->functionId >= 0 || s->enumConstant ||
        s->storageClass == StorageClass::Typedef ||
        !(s->level <= 1 || s->storageClass == StorageClass::Static || s->atAddress))
        return nullptr;
    return &c.globals[s->storage];
}

bool ScriptEngine::callFunction(const std::string &name, int32_t *result) {
    ScriptEngineCore &c = *core_;
    Symbol *s = c.symbols.lookup(kOrdinaryNamespace, name, c.preprocessor.currentInputName());
    if (!s || s->functionId < 0) return false;
    ScriptFunction *f = c.vm.function(s->functionId);
    if (!f) return false;
    // Every declared parameter is passed as a zero-initialised Value, so a function with
    // parameters is called with zeros.
    size_t params = s->type && s->type->function ? s->type->function->params.size() : 0;
    CodeBlock code;
    uint32_t cell = GlobalCells::addressOf(s->storage);
    // The pointer to the function's cell carries bounds from the cell to 16 bytes past it, one
    // cell's width.
    code.emitConstant(pointerValue(cell, cell, cell + 16));
    code.emit(OP_BUMP, 1);
    code.emit(OP_RESERVE, int32_t(params));
    for (size_t i = 0; i < params; ++i) {
        code.emitConstant(Value{});
        code.emit(OP_PUSHARG);
    }
    code.emitConstant(intValue(int32_t(params)));
    code.emit(f->builtin ? OP_CALLB : OP_CALL, s->functionId, 1);
    code.emit(OP_HALT);
    Value value{};
    ScriptVm::Outcome outcome = c.vm.run(code, &value);
    // The integer field of the value left by the run is written even when the run failed.
    if (result) *result = value.i;
    return outcome != ScriptVm::Outcome::Failed;
}

const CodeBlock *ScriptEngine::functionBody(const std::string &name) const {
    Symbol *s = core_->symbols.lookup(kOrdinaryNamespace, name, core_->preprocessor.currentInputName());
    if (!s || s->functionId < 0) return nullptr;
    ScriptFunction *f = core_->vm.function(s->functionId);
    // Null when the function exists but holds no body, as for a builtin.
    return f ? f->body.get() : nullptr;
}

bool ScriptEngine::runCode(const CodeBlock &code) { return core_->vm.run(code) != ScriptVm::Outcome::Failed; }

}  // namespace tessary
