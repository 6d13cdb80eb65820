/*
 * Turns compiler errors and warnings into "line N: " texts and forwards every text to the
 * ErrorSink. error() adds parser recovery on top of preprocessorError(), which holds the same-line
 * filter, the failed mark and the count.
 */
#include "script/diagnostics/script_diagnostics.h"

#include <string>

namespace tessary {
namespace {

std::string formatLine(std::string_view prefix, int line, std::string_view message) {
    std::string text(prefix);
    text += "line ";
    text += std::to_string(line);
    text += ": ";
    text += message;
    text += '\n';
    return text;
}

}  // namespace

bool ScriptDiagnostics::error(int line, std::string_view message) {
    // A dropped error returns before the line filter, so it neither counts nor changes
    // lastErrorLine_.
    if (recovering_) return false;
    if (!preprocessorError(line, message)) return false;
    recovering_ = true;
    return true;
}

bool ScriptDiagnostics::preprocessorError(int line, std::string_view message) {
    if (line == lastErrorLine_) return false;
    lastErrorLine_ = line;
    unitFailed_ = true;
    ++count_;
    send(formatLine("Error: ", line, message));
    return true;
}

void ScriptDiagnostics::warning(int line, std::string_view message) {
    ++count_;
    send(formatLine("Warning: ", line, message));
}

void ScriptDiagnostics::warningText(std::string_view text) {
    ++count_;
    send(text);
}

void ScriptDiagnostics::message(std::string_view text) { send(text); }

void ScriptDiagnostics::beginUnit() {
    recovering_ = false;
    unitFailed_ = false;
    lastErrorLine_ = -1;
}

void ScriptDiagnostics::send(std::string_view text) {
    // A null sink or empty text is dropped, although callers have already counted it.
    if (sink_ != nullptr && !text.empty()) sink_->receive(text);
}

}  // namespace tessary
