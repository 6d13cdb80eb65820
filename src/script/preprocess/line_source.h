#pragma once

#include <string>

namespace tessary {

// One line of preprocessed text as the lexer receives it.
struct SourceLine {
    std::string text;        // without the line end; the last line of a unit is the end marker alone
    int line = 0;            // line number in its input, for tokens and diagnostics
    bool command = false;    // a host command line (first character ':'), passed on without expansion
    bool endOfUnit = false;  // the marker line that closes a unit
};

// Where the lexer takes its lines from: the preprocessor, or anything else in tests and benchmarks.
class LineSource {
public:
    virtual ~LineSource() = default;
    // Fills `out` with the next line; false when no line is left.
    virtual bool nextLine(SourceLine &out) = 0;
};

// The byte that closes every compilation unit handed to the engine.
inline constexpr char kEndOfInputMarker = '\xff';

}  // namespace tessary
