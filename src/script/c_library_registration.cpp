/*
 * Installs the C library subset into an engine. It reserves script memory for the file objects and
 * for the div and ldiv results, declares size_t, FILE and the constants, then registers each
 * native function and compiles its prototype if it has one.
 */
#include "script/c_library_registration.h"

#include "script/script_engine.h"

namespace tessary {

bool registerCLibrary(ScriptEngine &engine, ScriptFileOpener opener) {
    uint32_t fileObjects = engine.allocateHostBlock(FileTable::kEntries * FileTable::kObjectSize);
    uint32_t divResult = engine.allocateHostBlock(8);
    uint32_t ldivResult = engine.allocateHostBlock(8);
    if (fileObjects == 0 || divResult == 0 || ldivResult == 0) return false;
    auto state = std::make_shared<CLibraryState>(std::move(opener), fileObjects);
    state->divResult = divResult;
    state->ldivResult = ldivResult;

    engine.compile("typedef unsigned int size_t;");
    // FILE is an opaque struct the size of one file object, so a script's FILE has the size of an
    // entry in the native table.
    engine.compileFormatted("typedef struct { char dummy[%ld]; } FILE;", long(FileTable::kObjectSize));
    for (const char *constant : {"EOF=-1", "NULL=0", "SEEK_SET=0", "SEEK_CUR=1", "SEEK_END=2", "HUGE_VAL=1.0e38"})
        engine.defineMacro(constant);

    std::vector<CLibraryFunction> functions;
    addMathFunctions(functions);
    addMemoryFunctions(functions, state);
    addFileFunctions(functions, state);
    addStringFunctions(functions, state);
    for (CLibraryFunction &f : functions) {
        engine.registerBuiltin(f.name, std::move(f.native));
        // Those without a prototype stay unusable until a script declares them.
        if (f.prototype) engine.compile(f.prototype);
    }
    return true;
}

}  // namespace tessary
