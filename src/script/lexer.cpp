/*
 * Turns the lines a LineSource delivers into tokens, one at a time, writing each into the current
 * record of the TokenRing. next() first replays pushed-back records and scans only when none is
 * left. scan skips blanks across line boundaries, pulling a new line when the buffer is used up,
 * then dispatches on the first character to the identifier, number, character, string or operator
 * scanner; each scanner advances pos_ past what it consumed. Errors go to the shared
 * ScriptDiagnostics under the line of the token being scanned.
 */
#include "script/lexer.h"

#include "script/escape_sequence.h"
#include "script/keywords.h"
#include "script/number_literal.h"
#include "script/text_scan.h"

namespace tessary {

using namespace text_scan;

namespace {

bool isLexBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The return after the switch covers values outside the enumerators.
TokenKind numberKind(NumberKind kind) {
    switch (kind) {
        case NumberKind::Int: return TokIntLiteral;
        case NumberKind::UnsignedInt: return TokUnsignedIntLiteral;
        case NumberKind::Long: return TokLongLiteral;
        case NumberKind::UnsignedLong: return TokUnsignedLongLiteral;
        case NumberKind::Float: return TokFloatLiteral;
        case NumberKind::Double: return TokDoubleLiteral;
    }
    return TokIntLiteral;
}

struct Operator {
    std::string_view text;
    TokenKind kind;
};

// Longest first within each leading character, so the first match is the greedy one.
constexpr Operator kOperators[] = {
    {"<<=", TokShlAssign}, {">>=", TokShrAssign}, {"...", TokEllipsis},
    {"<<", TokShiftLeft},  {"<=", TokLessEqual},  {">>", TokShiftRight}, {">=", TokGreaterEqual},
    {"++", TokIncrement},  {"+=", TokAddAssign},  {"--", TokDecrement},  {"->", TokArrow},
    {"-=", TokSubAssign},  {"&&", TokLogicalAnd}, {"&=", TokAndAssign},  {"||", TokLogicalOr},
    {"|=", TokOrAssign},   {"==", TokEqual},      {"!=", TokNotEqual},   {"*=", TokMulAssign},
    {"/=", TokDivAssign},  {"%=", TokModAssign},  {"^=", TokXorAssign},
};

}  // namespace

ScriptLexer::ScriptLexer(LineSource& source, ScriptDiagnostics& diagnostics)
    : source_(source), diagnostics_(diagnostics) {}

// Drops pushed-back tokens and the rest of the buffered line; line_ and the classifier are kept.
void ScriptLexer::reset() {
    ring_.clear();
    buffer_.clear();
    pos_ = 0;
    atLineStart_ = false;
}

TokenKind ScriptLexer::next() {
    // A pushed-back record already holds its kind and values, so nothing is rescanned.
    if (ring_.advance()) return ring_.current().kind;
    Token& token = ring_.current();
    scan(token);
    return token.kind;
}

std::string ScriptLexer::takeRestOfLine() {
    // The unscanned remainder of the line; marking the line consumed makes the next scan read a
    // fresh line.
    std::string rest = pos_ < buffer_.size() ? buffer_.substr(pos_) : std::string();
    pos_ = buffer_.size();
    return rest;
}

bool ScriptLexer::fillLine() {
    SourceLine line;
    // At end of input, buffer_ and pos_ are left as they were.
    if (!source_.nextLine(line)) return false;
    buffer_ = std::move(line.text);
    pos_ = 0;
    line_ = line.line;
    // The first token taken from this line is then flagged lineStart.
    atLineStart_ = true;
    return true;
}

bool ScriptLexer::skipBlanks() {
    while (true) {
        while (pos_ < buffer_.size() && isLexBlank(buffer_[pos_])) {
            // A buffer holding several lines still numbers the tokens after each newline
            // correctly.
            if (buffer_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ < buffer_.size()) return true;
        // skipBlanks returns true only with pos_ on a non-blank character; false means the input
        // is exhausted.
        if (!fillLine()) return false;
    }
}

// scan sets the current record's line before any scanner can report, so the message carries the
// token's own line.
void ScriptLexer::lexError(std::string_view message) { diagnostics_.error(current().line, message); }

void ScriptLexer::scan(Token& token) {
    // Ring records are reused, so values left by a token scanned three calls ago must be cleared.
    token.text.clear();
    token.stringValue.clear();
    token.intValue = 0;
    token.floatValue = 0.0;
    token.symbol = nullptr;
    while (true) {
        if (!skipBlanks()) {
            token.kind = TokEnd;
            token.line = line_;
            token.lineStart = false;
            return;
        }
        // A // the preprocessor did not see (made by pasting, say) still ends the line.
        if (buffer_[pos_] == '/' && pos_ + 1 < buffer_.size() && buffer_[pos_ + 1] == '/') {
            pos_ = buffer_.size();
            continue;
        }
        break;
    }
    token.line = line_;
    token.lineStart = atLineStart_;
    atLineStart_ = false;
    const char c = buffer_[pos_];
    if (c == kEndOfInputMarker) {
        ++pos_;  // consumed, so a later unit is read from its own first line
        token.kind = TokEnd;
    } else if (c == '\0') {
        // A zero byte ends the unit early: the rest of it is dropped up to its end marker.
        token.kind = TokEnd;
        // Lines are read until one starts with the end marker; setting pos_ to the end of that
        // line consumes the marker too. Without a marker, the whole input is used up.
        while (fillLine()) {
            if (!buffer_.empty() && buffer_[0] == kEndOfInputMarker) break;
        }
        pos_ = buffer_.size();
    } else if (isIdentifierStart(c)) {
        scanIdentifier(token);
    } else if (isDigit(c) || (c == '.' && pos_ + 1 < buffer_.size() && isDigit(buffer_[pos_ + 1]))) {
        scanNumber(token);
    } else if (c == '\'') {
        scanCharacter(token);
    } else if (c == '"') {
        scanString(token);
    } else {
        scanOperator(token);
    }
}

void ScriptLexer::scanIdentifier(Token& token) {
    const std::size_t end = identifierEnd(buffer_, pos_);
    token.text.assign(buffer_, pos_, end - pos_);
    pos_ = end;
    token.kind = findKeyword(token.text);
    // Only a non-keyword identifier is offered to the classifier, which may turn it into
    // TokTypedefName and attach a symbol.
    if (token.kind == TokIdentifier && classifier_ != nullptr) token.kind = classifier_->classifyIdentifier(token);
}

void ScriptLexer::scanNumber(Token& token) {
    const NumberLiteral literal = scanNumberLiteral(buffer_, pos_);
    token.text.assign(buffer_, pos_, literal.length);
    pos_ += literal.length;
    token.kind = numberKind(literal.kind);
    token.intValue = literal.intValue;
    token.floatValue = literal.floatValue;
    // A malformed literal still yields a token of the consumed length, so scanning carries on
    // after it.
    if (literal.malformed) lexError("Declaration syntax error");
}

void ScriptLexer::scanCharacter(Token& token) {
    const std::size_t start = pos_++;
    token.kind = TokCharLiteral;
    int value = 0;
    // An empty literal '' or a quote at the end of the line fails here.
    bool ok = pos_ < buffer_.size() && buffer_[pos_] != '\'';
    if (ok && buffer_[pos_] == '\\') {
        ++pos_;
        // The escaped character is captured before decodeEscape advances pos_, so the message can
        // name it; a backslash at the end of the line reports a blank.
        const char escaped = pos_ < buffer_.size() ? buffer_[pos_] : ' ';
        const EscapeError error = decodeEscape(buffer_, pos_, value);
        if (error != EscapeError::None) lexError(escapeErrorMessage(error, escaped));
    } else if (ok) {
        // The unsigned char cast keeps byte codes 128 to 255 positive; for example byte 0xE9 gives
        // 233, not -23.
        value = static_cast<unsigned char>(buffer_[pos_++]);
    }
    ok = ok && pos_ < buffer_.size() && buffer_[pos_] == '\'';
    if (ok) {
        ++pos_;
    } else {
        lexError("Missing single quote '");
        // Resume after the next quote of the line, so the rest of a bad literal is not scanned as code.
        const std::size_t close = buffer_.find('\'', pos_);
        pos_ = close == std::string::npos ? buffer_.size() : close + 1;
    }
    token.intValue = static_cast<std::uint32_t>(value);
    // The text runs from the opening quote to wherever scanning stopped, even after an error.
    token.text.assign(buffer_, start, pos_ - start);
}

void ScriptLexer::scanString(Token& token) {
    token.kind = TokStringLiteral;
    while (true) {
        // start sits on the opening quote, and the increment steps past it.
        const std::size_t start = pos_++;
        bool closed = false;
        while (pos_ < buffer_.size()) {
            const char c = buffer_[pos_];
            if (c == '"') {
                ++pos_;
                closed = true;
                break;
            }
            if (c != '\\') {
                token.stringValue += c;
                ++pos_;
                continue;
            }
            ++pos_;
            // A backslash at the end of the line leaves the literal unclosed.
            if (pos_ >= buffer_.size()) break;
            const char escaped = buffer_[pos_];
            int value = 0;
            const EscapeError error = decodeEscape(buffer_, pos_, value);
            if (error != EscapeError::None) lexError(escapeErrorMessage(error, escaped));
            token.stringValue += static_cast<char>(value);
        }
        // Joined literals keep their spellings separated by one space: "ab" "cd" gives the text
        // "ab" "cd" and the stringValue abcd.
        if (!token.text.empty()) token.text += ' ';
        token.text.append(buffer_, start, pos_ - start);
        if (!closed) {
            lexError("String literal error");
            return;
        }
        // skipBlanks may read further lines, so literals on following lines are joined too; when
        // no quote follows, the blanks already skipped are simply not skipped again.
        if (!nextStringFollows()) return;
    }
}

bool ScriptLexer::nextStringFollows() {
    // Only blanks, tabs and line ends may separate literals that are joined.
    if (!skipBlanks()) return false;
    return buffer_[pos_] == '"';
}

void ScriptLexer::scanOperator(Token& token) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    for (const Operator& op : kOperators) {
        // The first match wins, and the table lists longer operators first, so "<<=x" gives
        // TokShlAssign and advances 3 characters rather than matching "<<" or "<".
        if (rest.substr(0, op.text.size()) == op.text) {
            token.kind = op.kind;
            token.text.assign(op.text);
            pos_ += op.text.size();
            return;
        }
    }
    // The unsigned char cast keeps every lone character below 256, apart from the named codes; a
    // signed byte cast directly would land above 65000.
    token.kind = static_cast<TokenKind>(static_cast<unsigned char>(rest[0]));
    token.text.assign(1, rest[0]);
    ++pos_;
}

}  // namespace tessary
