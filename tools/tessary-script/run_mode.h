#pragma once

#include <ostream>

#include "script_tool_options.h"

namespace tessary {

// Compiles every unit in order with the run flag set, so top-level statements run; diagnostics go to
// `err` exactly as the ErrorSink receives them. Afterwards calls main() when one is defined and returns
// its result; otherwise 1 when any unit failed, else 0.
int runUnits(const ScriptToolOptions &options, std::ostream &out, std::ostream &err);

}  // namespace tessary
