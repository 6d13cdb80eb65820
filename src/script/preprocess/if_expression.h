#pragma once

#include <string>
#include <string_view>

#include "script/preprocess/macro_table.h"

namespace tessary {

// Replaces every "defined NAME" and "defined(NAME)" of an #if line by 1 or 0. On a malformed form
// sets `error` ("Missing identifier", "Missing ')'") and returns false.
bool replaceDefinedOperators(std::string_view text, const MacroTable &macros, std::string &out, std::string &error);

// Evaluates a macro-expanded #if expression with 32-bit integer arithmetic. Identifiers count as 0
// (sizeof is refused). On failure sets `error` to the message and returns false. Division or
// remainder by zero is refused with "Division by zero in #if" (unless it sits in a branch that
// && or || do not evaluate).
bool evaluateIfExpression(std::string_view text, bool &value, std::string &error);

}  // namespace tessary
