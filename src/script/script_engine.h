#pragma once
// The script engine: compiles units of script text, keeps their definitions and runs their code.

#include "script/diagnostics/error_sink.h"
#include "script/vm/script_function.h"
#include "script/vm/script_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

struct ScriptEngineCore;
class ScriptParser;
class ScriptMemory;
class SymbolTable;
struct Symbol;
struct TypeNode;

class ScriptEngine {
public:
    explicit ScriptEngine(ErrorSink *sink = nullptr);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine &) = delete;
    ScriptEngine &operator=(const ScriptEngine &) = delete;

    void setErrorSink(ErrorSink *sink);

    // Compiles one unit; with the run flag set its top-level statements then run. True when the unit
    // compiled without error (warnings allowed).
    bool compile(std::string_view text);
    // The formatted entry: the whole formatted text is compiled, however long.
    bool compileFormatted(const char *format, ...) __attribute__((format(printf, 2, 3)));

    void setRunFlag(bool run);
    bool runFlag() const;

    // Enters a builtin under its name; its prototype, compiled afterwards, gives it its type.
    bool registerBuiltin(const std::string &name, NativeEntry native);
    // Host commands, run by a line ":name arguments".
    using CommandHandler = std::function<void(ScriptEngine &, const std::string &arguments, int line)>;
    void registerCommand(const std::string &name, CommandHandler handler);
    // "NAME=value" or "NAME": defines a macro as the host does for constants.
    bool defineMacro(std::string_view text);
    // Removes a symbol as ":rm name" does; false when there is no such symbol.
    bool removeSymbol(const std::string &name);
    bool hasSymbol(const std::string &name) const;

    // The GlobalCells cell of a file-scope variable, for hosts that rebind it between runs (a variable
    // declared with @ holds its address there, an aggregate its block and bounds); null when there is none.
    // Cells never move.
    Value *globalCell(const std::string &name);

    // Runs a defined script function by name with no arguments; the result goes to `result`.
    // False when there is no such function or the run failed.
    bool callFunction(const std::string &name, int32_t *result = nullptr);
    // The body of a defined script function, for hosts that run it directly.
    const CodeBlock *functionBody(const std::string &name) const;
    // Runs a function body with the frame at the current local stack pointer.
    bool runCode(const CodeBlock &code);

    // The value and type left by the last unit's top-level code.
    const Value &lastResult() const;
    const TypeNode *lastResultType() const;

    int runDepth() const;
    long diagnosticCount() const;
    ScriptMemory &memory();
    // Script memory for host data (records, variables bound with @); never rolled back.
    uint32_t allocateHostBlock(uint32_t size);
    void releaseHostBlock(uint32_t address);

    // Verbose include tracing and leak tracing, both off unless asked for.
    void setIncludeTrace(bool on);
    void setLeakTracing(bool on);

    // The engine's internals, for white-box tests.
    ScriptEngineCore &core() { return *core_; }
    const SymbolTable &symbols() const;

    // Blocks no longer reachable from the engine's cells, stacks and tables.
    std::vector<uint32_t> findLeaks();

private:
    bool compileUnit(std::string_view text);
    void removeSymbolStorage(std::unique_ptr<Symbol> symbol);
    void runCommand(const std::string &line, int lineNumber);
    void removeCommand(const std::string &arguments, int line);
    void discardBody(CodeBlock &body);
    void reportLeaks();

    std::unique_ptr<ScriptEngineCore> core_;
    std::unique_ptr<ScriptParser> parser_;
};

}  // namespace tessary
