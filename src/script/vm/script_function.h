#pragma once
// Script functions and builtins as the virtual machine calls them.

#include "script/diagnostics/script_diagnostics.h"
#include "script/vm/code_block.h"
#include "script/vm/memory_item_table.h"
#include "script/vm/script_memory.h"
#include "script/vm/script_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tessary {

class ScriptEngine;

// What the virtual machine lends every native function: the engine that runs it (for host functions
// that call back into it), script memory, its allocation table and the channel for run-time messages.
struct BuiltinServices {
    ScriptEngine &engine;
    ScriptMemory &memory;
    MemoryItemTable &items;
    ScriptDiagnostics &diagnostics;
};

// What a native function sees: its arguments below the argument base, the result to fill.
class BuiltinCall {
public:
    BuiltinCall(BuiltinServices &services, Value *argumentBase, int32_t argumentCount, BuiltinResult &result)
        : services_(services), argumentBase_(argumentBase), argumentCount_(argumentCount), result_(result) {}

    ScriptEngine &engine() { return services_.engine; }
    ScriptMemory &memory() { return services_.memory; }
    MemoryItemTable &items() { return services_.items; }
    // A run-time message, sent as it is.
    void message(std::string_view text) { services_.diagnostics.message(text); }
    // Number of argument cells pushed (variadic builtins read their extra arguments by it).
    int32_t argumentCount() const { return argumentCount_; }
    // The first argument is the cell just below the argument base, the second below that.
    const Value &argument(int32_t i) const { return argumentBase_[-1 - i]; }
    int32_t intArgument(int32_t i) const { return i < argumentCount_ ? argument(i).i : 0; }
    double doubleArgument(int32_t i) const { return i < argumentCount_ ? argument(i).d : 0.0; }
    SafePointer pointerArgument(int32_t i) const {
        if (i >= argumentCount_) return {};
        const Value &v = argument(i);
        return {v.p.address, v.p.lower, v.p.upper};
    }
    BuiltinResult &result() { return result_; }
    void returnInt(int32_t v) { result_ = intValue(v); }
    void returnDouble(double v) { result_ = doubleValue(v); }
    void returnPointer(uint32_t address, uint32_t lower, uint32_t upper) {
        result_ = pointerValue(address, lower, upper);
    }
    // Ends the run that made this call once the native function returns.
    void stopRun() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

private:
    BuiltinServices &services_;
    Value *argumentBase_;
    int32_t argumentCount_;
    BuiltinResult &result_;
    bool stopRequested_ = false;
};

using NativeEntry = std::function<void(BuiltinCall &)>;

struct ScriptFunction {
    std::string name;
    bool builtin = false;
    NativeEntry native;
    std::unique_ptr<CodeBlock> body;  // null while only a prototype was compiled
    std::string inputName;
    int32_t cell = -1;  // GlobalCells index of the descriptor a function value points at
    bool returnsStruct = false;
};

// Function descriptor cells: a script function's first word is zero, a builtin's is not.
constexpr uint32_t kFunctionCellMagic = 0x434E5546u;

// The descriptor cell a function value points at, for the function `id` of the function table.
inline Value functionDescriptor(int32_t id, bool builtin) {
    Value descriptor{};
    descriptor.w[0] = builtin ? uint32_t(id) + 1 : 0;
    descriptor.w[1] = uint32_t(id);
    descriptor.w[2] = kFunctionCellMagic;
    descriptor.w[3] = uint32_t(id) ^ kFunctionCellMagic;
    return descriptor;
}

}  // namespace tessary
