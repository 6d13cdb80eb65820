#include "script/preprocess/logical_line_reader.h"

namespace tessary {
namespace {

// Consumes a /* comment whose opening has been read, up to and including its closing.
void skipBlockComment(InputSource &input) {
    int previous = 0;
    for (int c = input.get(); c >= 0; c = input.get()) {
        if (previous == '*' && c == '/') return;
        previous = c;
    }
}

// Consumes a // comment up to, not including, its line end; a backslash continuation extends it.
void skipLineComment(InputSource &input) {
    int previous = 0;
    for (int c = input.peek(); c >= 0; c = input.peek()) {
        if (c == '\n' && previous != '\\') return;
        if (c != '\r') previous = c;
        input.get();
    }
}

// After a backslash: true when a line end follows (consumed), so the lines join.
bool takeContinuation(InputSource &input) {
    while (input.peek() == '\r') input.get();
    if (input.peek() != '\n') return false;
    input.get();
    return true;
}

}  // namespace

bool readLogicalLine(InputSource &input, LogicalLine &out) {
    out.text.clear();
    out.openQuote = 0;
    out.endedInContinuation = false;
    out.firstLine = input.line();
    if (input.peek() < 0) return false;

    char quote = 0;
    for (int c = input.get(); c >= 0; c = input.get()) {
        if (c == '\r') continue;
        if (c == '\n') break;
        if (c == '\\') {
            if (takeContinuation(input)) {
                if (input.peek() < 0) out.endedInContinuation = true;
                continue;
            }
            if (input.peek() < 0) {
                out.endedInContinuation = true;
                break;
            }
            out.text += '\\';
            // Inside a literal the backslash protects the next character (an escaped quote).
            if (quote != 0 && input.peek() >= 0 && input.peek() != '\n' && input.peek() != '\r') {
                out.text += static_cast<char>(input.get());
            }
            continue;
        }
        if (quote != 0) {
            out.text += static_cast<char>(c);
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = static_cast<char>(c);
            out.text += quote;
            continue;
        }
        if (c == '/' && input.peek() == '*') {
            input.get();
            skipBlockComment(input);
            out.text += ' ';
            continue;
        }
        if (c == '/' && input.peek() == '/') {
            skipLineComment(input);
            continue;
        }
        out.text += static_cast<char>(c);
    }
    out.openQuote = quote;
    return true;
}

}  // namespace tessary
