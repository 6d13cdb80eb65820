#pragma once
// Everything one script engine owns; shared by the engine, its parser and white-box tests.

#include "script/code_block.h"
#include "script/global_cells.h"
#include "script/lexer.h"
#include "script/memory_item_table.h"
#include "script/preprocessor.h"
#include "script/script_diagnostics.h"
#include "script/script_engine.h"
#include "script/script_memory.h"
#include "script/script_type.h"
#include "script/script_vm.h"
#include "script/symbol_table.h"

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

} // namespace tessary
