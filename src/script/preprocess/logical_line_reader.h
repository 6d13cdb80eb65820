#pragma once

#include <string>

#include "script/preprocess/input_source_stack.h"

namespace tessary {

struct LogicalLine {
    std::string text;                  // comments replaced, continuations joined, no line end
    int firstLine = 0;                 // line number of the first physical line
    char openQuote = 0;                // the quote still open at the line end ('"' or '\''), else 0
    bool endedInContinuation = false;  // the input ended right after a backslash continuation
};

// Reads the next logical line: drops '\r', joins a line ending in a backslash with the next one,
// turns a /* */ comment into one blank (it may span lines), drops // comments, and tracks quotes
// so that neither comment markers nor continuations inside literals are taken for what they are
// not. A quote still open at the line end is closed there. False when the input has no byte left.
bool readLogicalLine(InputSource &input, LogicalLine &out);

}  // namespace tessary
