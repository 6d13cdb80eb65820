#pragma once

#include <ostream>

#include "script_tool_options.h"

namespace tessary {

// -E: preprocesses every unit in order with one preprocessor, writes the kept lines to `out` and
// every diagnostic to `err` exactly as the ErrorSink receives it. Returns 1 when an error was
// reported, else 0.
int runPreprocessOnly(const ScriptToolOptions &options, std::ostream &out, std::ostream &err);

}  // namespace tessary
