#pragma once

#include <string_view>

#include "script/compile/token.h"

namespace tessary {

// The keyword's kind, or TokIdentifier when the word is not one of the 36 keywords.
TokenKind findKeyword(std::string_view word);

}  // namespace tessary
