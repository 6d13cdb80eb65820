#pragma once

#include <string_view>

#include "script/diagnostics/error_sink.h"

namespace tessary {

// Formats, counts and filters the diagnostics of the script engine before they reach the ErrorSink.
// One object is shared by the preprocessor, the lexer and the parser of an engine.
//
// Only the first error of a statement is shown: error() puts the engine into recovery, and while
// recovering further errors are dropped until the parser calls endRecovery(). Independently of
// recovery, a second error on the line of the previous error is never shown.
class ScriptDiagnostics {
public:
    explicit ScriptDiagnostics(ErrorSink *sink = nullptr) : sink_(sink) {}

    void setSink(ErrorSink *sink) { sink_ = sink; }
    ErrorSink *sink() const { return sink_; }

    // "Error: line %d: %s\n" unless suppressed; enters recovery and marks the unit failed.
    // Returns true when the text was sent.
    bool error(int line, std::string_view message);
    // A preprocessor error: same text, but it neither waits for nor starts the parser's recovery.
    bool preprocessorError(int line, std::string_view message);
    // "Warning: line %d: %s\n"; never suppressed, never fails the unit.
    void warning(int line, std::string_view message);
    // A warning whose text is already complete (it has its own layout).
    void warningText(std::string_view text);
    // Run-time and link messages: sent as they are, not counted.
    void message(std::string_view text);

    bool recovering() const { return recovering_; }
    void endRecovery() { recovering_ = false; }

    bool unitFailed() const { return unitFailed_; }
    // Number of errors and warnings sent since the engine started.
    long count() const { return count_; }

    // Called at the start of every compilation unit: clears recovery, the failed mark and the
    // remembered error line.
    void beginUnit();
    // Forgets the line of the last error, so the next error is shown even on the same line number
    // (texts handed in one by one outside any unit all sit on line 1).
    void clearErrorLine() { lastErrorLine_ = -1; }

private:
    void send(std::string_view text);

    ErrorSink *sink_;
    bool recovering_ = false;
    bool unitFailed_ = false;
    int lastErrorLine_ = -1;
    long count_ = 0;
};

}  // namespace tessary
