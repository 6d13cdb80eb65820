#pragma once

#include <string_view>

#include "script/preprocess/macro_table.h"

namespace tessary {

enum class MacroDefinitionError {
    None,
    Empty,               // "empty '#define' directive"
    Illegal,             // "Illegal macro definition"
    BeginsWithPaste,     // "macro definition begins with ##"
    EndsWithPaste,       // "macro definition ends with ##"
    MissingDoubleQuote,  // "Missing end \" in macro token sequence"
    MissingSingleQuote,  // "Missing end ' in macro token sequence"
};

const char *macroDefinitionMessage(MacroDefinitionError error);

// Parses the text after "#define": the name, a parameter list when '(' follows the name directly,
// and the body, stored with blanks normalised and parameters replaced by markers. Fills name,
// parameterCount and body of `entry`.
MacroDefinitionError parseMacroDefinition(std::string_view text, MacroEntry &entry);

}  // namespace tessary
