#pragma once
// Everything one script engine owns; shared by the engine and white-box tests.

#include "script/compile/lexer.h"
#include "script/compile/script_type.h"
#include "script/compile/symbol_table.h"
#include "script/diagnostics/script_diagnostics.h"
#include "script/preprocess/preprocessor.h"
#include "script/script_engine.h"
#include "script/vm/code_block.h"
#include "script/vm/global_cells.h"
#include "script/vm/memory_item_table.h"
#include "script/vm/script_memory.h"
#include "script/vm/script_vm.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessary {

struct ScriptEngineCore {
    explicit ScriptEngineCore(ScriptEngine &engine);

    ScriptMemory memory;
    MemoryItemTable items{memory};
    ScriptDiagnostics diagnostics;
    ScriptPreprocessor preprocessor{diagnostics};
    ScriptLexer lexer{preprocessor, diagnostics};
    SymbolTable symbols;
    TypeTable types;
    GlobalCells globals{memory};
    ScriptVm vm;

    bool runFlag = false;
    bool leakTracing = false;
    Value lastResult{};
    const TypeNode *lastResultType = nullptr;

    // String literals that file-scope pointers refer to, kept for the engine's life.
    std::unordered_map<std::string, uint32_t> internedStrings;
    // Changes to things older than the unit, undone when the unit fails.
    std::vector<std::function<void()>> undoLog;
    std::map<std::string, ScriptEngine::CommandHandler> commands;
    // Units compiled from inside a run must not disturb the frame of the run.
    int compileDepth = 0;
};

}  // namespace tessary
