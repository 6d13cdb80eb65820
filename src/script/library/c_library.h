#pragma once
// The subset of the C library that scripts get as builtin functions.

#include "script/library/file_table.h"
#include "script/vm/script_function.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessary {

// What the library keeps between calls, shared by its native functions.
struct CLibraryState {
    CLibraryState(ScriptFileOpener opener, uint32_t fileObjects) : files(std::move(opener), fileObjects) {}
    FileTable files;
    uint32_t divResult = 0;                                       // the static pair of ints div returns
    uint32_t ldivResult = 0;                                      // and ldiv's own
    std::unordered_map<std::string, uint32_t> environmentCopies;  // getenv results, one block per name
};

// One builtin: its name, its prototype text (null: the script must declare it) and its native entry.
struct CLibraryFunction {
    const char *name;
    const char *prototype;
    NativeEntry native;
};

void addMathFunctions(std::vector<CLibraryFunction> &out);
void addMemoryFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<CLibraryState> &state);
void addStringFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<CLibraryState> &state);
void addFileFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<CLibraryState> &state);

}  // namespace tessary
