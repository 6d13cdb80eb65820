#pragma once
// Script functions and builtins as the virtual machine calls them.

#include "script/code_block.h"
#include "script/script_memory.h"
#include "script/script_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tessary {

class ScriptEngine;

// What a native function sees: its arguments below the argument base, the result to fill.
class BuiltinCall {
public:
    BuiltinCall(ScriptEngine &engine, Value *argumentBase, int32_t argumentCount, BuiltinResult &result)
        : engine_(engine), argumentBase_(argumentBase), argumentCount_(argumentCount), result_(result) {}

    ScriptEngine &engine() { return engine_; }
    ScriptMemory &memory();
    // Number of argument cells pushed (variadic builtins read their extra arguments by it).
    int32_t argumentCount() const { return argumentCount_; }
    // The first argument is the cell just below the argument base, the second below that.
    const Value &argument(int32_t i) const { return argumentBase_[-1 - i]; }
    int32_t intArgument(int32_t i) const { return i < argumentCount_ ? argument(i).i : 0; }
    double doubleArgument(int32_t i) const { return i < argumentCount_ ? argument(i).d : 0.0; }
    SafePointer pointerArgument(int32_t i) const {
        if (i >= argumentCount_)
            return {};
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
    ScriptEngine &engine_;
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
    std::unique_ptr<CodeBlock> body; // null while only a prototype was compiled
    std::string inputName;
    int32_t cell = -1; // GlobalCells index of the descriptor a function value points at
    bool returnsStruct = false;
    int32_t bodyId = 0; // registry id of the current body
};

// Function descriptor cells: a script function's first word is zero, a builtin's is not.
constexpr uint32_t kFunctionCellMagic = 0x434E5546u;

} // namespace tessary
