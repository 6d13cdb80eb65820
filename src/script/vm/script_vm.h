#pragma once
// The stack machine that runs compiled script code.

#include "script/diagnostics/script_diagnostics.h"
#include "script/vm/code_block.h"
#include "script/vm/global_cells.h"
#include "script/vm/script_function.h"
#include "script/vm/script_memory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessary {

struct TypeNode;

class ScriptVm {
public:
    static constexpr int kMaxRunDepth = 200;
    static constexpr uint32_t kStackStep = 200;
    static constexpr uint32_t kMaxStackSlots = 1u << 20;
    static constexpr uint32_t kMaxLocalCells = ScriptMemory::kLocalStackBytes / sizeof(Value);

    enum class Outcome { Halted, Returned, Failed };

    ScriptVm(ScriptEngine &engine, ScriptMemory &memory, MemoryItemTable &items, GlobalCells &globals,
             ScriptDiagnostics &diagnostics);
    ~ScriptVm();

    // Runs code from its first instruction on the ValueStack of the next run depth, with the frame
    // at the current local stack pointer. The value in top at HALT or RETURN goes to `result`.
    Outcome run(const CodeBlock &code, Value *result = nullptr, const TypeNode **resultType = nullptr);

    int runDepth() const { return runDepth_; }
    uint32_t localStackPointer() const { return lsp_; }
    void setLocalStackPointer(uint32_t lsp) { lsp_ = lsp; }

    // Function table: ids are never reused, so a stale function value can never reach a new function.
    int32_t addFunction(std::unique_ptr<ScriptFunction> function);
    ScriptFunction *function(int32_t id) const {
        return id >= 0 && size_t(id) < functions_.size() ? functions_[size_t(id)].get() : nullptr;
    }
    // Replaces a function's body, which comes finished (optimised); a body still running is kept until
    // the outermost run ends.
    void setBody(int32_t id, std::unique_ptr<CodeBlock> body);
    void removeFunction(int32_t id);
    // The function a function value designates (the address of its descriptor cell), or null.
    ScriptFunction *resolveFunctionValue(const Value &v) const;

    // Called when a function body is finally destroyed, to release what it owns.
    void setBodyReleaser(std::function<void(CodeBlock &)> releaser) { releaseBody_ = std::move(releaser); }

    // Code that may be running: setjmp buffers are only honoured for live code.
    void registerCode(const CodeBlock *code) { ++liveCode_[code]; }
    void unregisterCode(const CodeBlock *code) {
        auto it = liveCode_.find(code);
        if (it != liveCode_.end() && --it->second <= 0) liveCode_.erase(it);
    }

private:
    struct JumpRecord {
        const CodeBlock *code;
        uint32_t pcIndex, spIndex, lsp, fpIndex, aggTop, aggBase, frameBaseIndex;
        int depth;
        uint64_t frameSerial;
    };
    Outcome execute(const CodeBlock &code, std::vector<Value> &stack, Value *result, const TypeNode **resultType);
    void accessFault(const Value &pointer, uint32_t length, const char *access);
    void retire(std::unique_ptr<CodeBlock> body);

    ScriptMemory &memory_;
    GlobalCells &globals_;
    ScriptDiagnostics &diagnostics_;
    BuiltinServices builtinServices_;
    std::vector<std::unique_ptr<std::vector<Value>>> stacks_;
    std::vector<std::unique_ptr<ScriptFunction>> functions_;
    std::vector<std::unique_ptr<CodeBlock>> retired_;
    std::function<void(CodeBlock &)> releaseBody_;
    std::unordered_map<const CodeBlock *, int> liveCode_;
    std::vector<JumpRecord> jumps_;
    std::unordered_map<uint32_t, uint32_t> jumpByBuffer_;
    uint32_t lsp_ = 0;
    uint32_t aggTop_ = ScriptMemory::kAggregateStackStart;
    int runDepth_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace tessary
