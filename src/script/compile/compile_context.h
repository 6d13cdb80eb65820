#pragma once
// The engine state a compilation reads and changes; the engine owns all of it and outlives the parser.

#include "script/compile/lexer.h"
#include "script/compile/script_type.h"
#include "script/compile/symbol_table.h"
#include "script/diagnostics/script_diagnostics.h"
#include "script/preprocess/preprocessor.h"
#include "script/vm/global_cells.h"
#include "script/vm/memory_item_table.h"
#include "script/vm/script_memory.h"
#include "script/vm/script_vm.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessary {

struct CompileContext {
    ScriptDiagnostics &diagnostics;
    ScriptPreprocessor &preprocessor;
    ScriptLexer &lexer;
    SymbolTable &symbols;
    TypeTable &types;
    ScriptMemory &memory;
    MemoryItemTable &items;
    GlobalCells &globals;
    // The function table: prototypes and definitions enter their functions here.
    ScriptVm &vm;
    // String literals that file-scope pointers refer to, kept for the engine's life.
    std::unordered_map<std::string, uint32_t> &internedStrings;
    // Changes to things older than the unit, undone when the unit fails.
    std::vector<std::function<void()>> &undoLog;
    // A host command line (":name arguments") met in the unit, with its line number.
    std::function<void(const std::string &text, int line)> runCommand;
};

}  // namespace tessary
