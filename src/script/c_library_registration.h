#pragma once
// Installing the C library subset (script/library) into an engine.

#include "script/library/c_library.h"

namespace tessary {

class ScriptEngine;

// Declares size_t, FILE and the library's constants, then registers every function, compiling the
// prototype of each one that has one. Files are opened through `opener` (the disk when not given).
// False when script memory for the library's own objects could not be had.
[[nodiscard]] bool registerCLibrary(ScriptEngine &engine, ScriptFileOpener opener = openStdioScriptFile);

}  // namespace tessary
