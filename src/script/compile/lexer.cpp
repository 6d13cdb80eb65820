/*
 * Converts lines from a LineSource into tokens, one per call of next(). A pushed-back token is
 * delivered again from the ring; otherwise a fresh token is scanned into the ring's current slot.
 * scan skips blanks, pulling new lines through fillLine when needed, records the token's line and
 * line-start flag, then picks the identifier, number, character, string or operator scanner by the
 * first character. Identifiers are checked against the keyword table before any installed
 * classifier sees them. Adjacent string literals become one token, and errors are reported at the
 * line of the token being scanned.
 */
#include "script/compile/lexer.h"

#include "script/compile/keywords.h"
#include "script/preprocess/escape_sequence.h"
#include "script/preprocess/number_literal.h"
#include "script/preprocess/text_scan.h"

namespace tessary {

using namespace text_scan;

namespace {

// '\n' is included so a buffered line holding newlines is skipped, and skipBlanks counts each one
// into line_.
bool isLexBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Maps the number scanner's kind to a token kind; the final return is reached only for a value
// outside the listed enumerators.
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

// The operator starting at text[0], read greedily: its kind and length (0 when the character is
// not the start of a multi-character operator).
std::pair<TokenKind, std::size_t> multiCharOperator(std::string_view text) {
    // The caller guarantees text is not empty; d and e become '\0' past the end, so the checks
    // below fail instead of reading beyond text.
    const char c = text[0];
    const char d = text.size() > 1 ? text[1] : '\0';
    const char e = text.size() > 2 ? text[2] : '\0';
    switch (c) {
    case '<':
        // The longest form is tried first, so "a<<=1" yields TokShlAssign of length 3, not
        // TokShiftLeft.
        if (d == '<') return e == '=' ? std::pair{TokShlAssign, 3} : std::pair{TokShiftLeft, 2};
        if (d == '=') return {TokLessEqual, 2};
        break;
    case '>':
        if (d == '>') return e == '=' ? std::pair{TokShrAssign, 3} : std::pair{TokShiftRight, 2};
        if (d == '=') return {TokGreaterEqual, 2};
        break;
    case '+':
        if (d == '+') return {TokIncrement, 2};
        if (d == '=') return {TokAddAssign, 2};
        break;
    case '-':
        if (d == '-') return {TokDecrement, 2};
        if (d == '>') return {TokArrow, 2};
        if (d == '=') return {TokSubAssign, 2};
        break;
    case '&':
        if (d == '&') return {TokLogicalAnd, 2};
        if (d == '=') return {TokAndAssign, 2};
        break;
    case '|':
        if (d == '|') return {TokLogicalOr, 2};
        if (d == '=') return {TokOrAssign, 2};
        break;
    case '.':
        if (d == '.' && e == '.') return {TokEllipsis, 3};
        break;
    case '=':
        if (d == '=') return {TokEqual, 2};
        break;
    case '!':
        if (d == '=') return {TokNotEqual, 2};
        break;
    case '*':
        if (d == '=') return {TokMulAssign, 2};
        break;
    case '/':
        if (d == '=') return {TokDivAssign, 2};
        break;
    case '%':
        if (d == '=') return {TokModAssign, 2};
        break;
    case '^':
        if (d == '=') return {TokXorAssign, 2};
        break;
    default: break;
    }
    // Length 0 means a single-character token whose kind is the character itself; the cast through
    // unsigned char keeps bytes above 127 as kinds 128 to 255, not negative values.
    return {static_cast<TokenKind>(static_cast<unsigned char>(c)), 0};
}

}  // namespace

ScriptLexer::ScriptLexer(LineSource &source, ScriptDiagnostics &diagnostics)
    : source_(source), diagnostics_(diagnostics) {}

// atLineStart_ stays false until fillLine loads a line, so no token counts as a line start before
// then.
void ScriptLexer::reset() {
    ring_.clear();
    buffer_.clear();
    pos_ = 0;
    atLineStart_ = false;
    lineEndsUnit_ = false;
}

TokenKind ScriptLexer::next() {
    // A pushed-back token is re-delivered without scanning; otherwise the ring's current slot is
    // overwritten by a fresh scan.
    if (ring_.advance()) return ring_.current().kind;
    Token &token = ring_.current();
    scan(token);
    return token.kind;
}

std::string ScriptLexer::takeRestOfLine() {
    // Empty when the line is used up; pos_ moves to the end, so the next scan loads a new line.
    std::string rest = pos_ < buffer_.size() ? buffer_.substr(pos_) : std::string();
    pos_ = buffer_.size();
    return rest;
}

bool ScriptLexer::fillLine() {
    SourceLine line;
    if (!source_.nextLine(line)) return false;
    buffer_ = std::move(line.text);
    pos_ = 0;
    // line_ is taken from the source, so numbering follows the source and not a count kept here.
    line_ = line.line;
    atLineStart_ = true;
    lineEndsUnit_ = line.endOfUnit;
    return true;
}

bool ScriptLexer::skipBlanks() {
    while (true) {
        while (pos_ < buffer_.size() && isLexBlank(buffer_[pos_])) {
            if (buffer_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ < buffer_.size()) return true;
        // Empty or all-blank lines loop back for another line; false is returned only when the
        // source has no more lines.
        if (!fillLine()) return false;
    }
}

// Uses the current ring token's line, which scan has already set for the token being built.
void ScriptLexer::lexError(std::string_view message) { diagnostics_.error(current().line, message); }

void ScriptLexer::scan(Token &token) {
    // The ring slot is reused, so values left from an earlier token must be cleared.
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
    // True only when the first non-blank is at column 0 of a newly loaded line: "  :help" starts
    // at position 2, so it is not a line start, and the parser then does not treat it as a
    // command.
    token.lineStart = atLineStart_ && pos_ == 0;
    atLineStart_ = false;
    const char c = buffer_[pos_];
    // A marker or nul character ends input just as running out of lines does.
    if (c == kEndOfInputMarker || c == '\0') {
        token.kind = TokEnd;
        // The rest of the unit is dropped, so a later unit is read from its own first line.
        while (!lineEndsUnit_ && fillLine()) {}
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

void ScriptLexer::scanIdentifier(Token &token) {
    const std::size_t end = identifierEnd(buffer_, pos_);
    token.text.assign(buffer_, pos_, end - pos_);
    pos_ = end;
    token.kind = findKeyword(token.text);
    // Keywords never reach the classifier; only plain identifiers are offered to it.
    if (token.kind == TokIdentifier && classifier_ != nullptr) token.kind = classifier_->classifyIdentifier(token);
}

void ScriptLexer::scanNumber(Token &token) {
    const NumberLiteral literal = scanNumberLiteral(buffer_, pos_);
    token.text.assign(buffer_, pos_, literal.length);
    pos_ += literal.length;
    token.kind = numberKind(literal.kind);
    token.intValue = literal.intValue;
    token.floatValue = literal.floatValue;
    // The token keeps the kind and values the scanner produced even when it is malformed; only an
    // error is reported.
    if (literal.malformed) lexError("Declaration syntax error");
}

void ScriptLexer::scanCharacter(Token &token) {
    const std::size_t start = pos_++;
    token.kind = TokCharLiteral;
    int value = 0;
    // ok is false for an empty literal '' or a quote at the end of the line.
    bool ok = pos_ < buffer_.size() && buffer_[pos_] != '\'';
    if (ok && buffer_[pos_] == '\\') {
        ++pos_;
        // The escaped character is captured before decodeEscape moves pos_, for the message; ' '
        // is used when the backslash ends the line.
        const char escaped = pos_ < buffer_.size() ? buffer_[pos_] : ' ';
        const EscapeError error = decodeEscape(buffer_, pos_, value);
        if (error != EscapeError::None) lexError(escapeErrorMessage(error, escaped));
    } else if (ok) {
        value = static_cast<unsigned char>(buffer_[pos_++]);
    }
    // A literal such as 'ab' fails here, because 'b' follows the first character instead of a
    // quote.
    ok = ok && pos_ < buffer_.size() && buffer_[pos_] == '\'';
    if (ok) {
        ++pos_;
    } else {
        lexError("Missing single quote '");
        // Resume after the next quote of the line, so the rest of a bad literal is not scanned as code.
        const std::size_t close = buffer_.find('\'', pos_);
        pos_ = close == std::string::npos ? buffer_.size() : close + 1;
    }
    // A failed literal still yields a token, with value 0 unless a character was read.
    token.intValue = static_cast<std::uint32_t>(value);
    token.text.assign(buffer_, start, pos_ - start);
}

void ScriptLexer::scanString(Token &token) {
    token.kind = TokStringLiteral;
    while (true) {
        // start is the opening quote, which pos_++ skips; each pass of the outer loop scans one
        // literal of a joined sequence.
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
            // A backslash at the end of the line leaves closed false, so it is reported as a
            // string literal error.
            if (pos_ >= buffer_.size()) break;
            const char escaped = buffer_[pos_];
            int value = 0;
            const EscapeError error = decodeEscape(buffer_, pos_, value);
            if (error != EscapeError::None) lexError(escapeErrorMessage(error, escaped));
            // Each decoded escape is appended as one byte, cut to char.
            token.stringValue += static_cast<char>(value);
        }
        // text keeps the source spellings joined by one space: "ab" "cd" gives text "ab" "cd" and
        // stringValue abcd.
        if (!token.text.empty()) token.text += ' ';
        token.text.append(buffer_, start, pos_ - start);
        if (!closed) {
            lexError("String literal error");
            return;
        }
        // nextStringFollows may load further lines through skipBlanks, so literals on later lines
        // are joined too.
        if (!nextStringFollows()) return;
    }
}

bool ScriptLexer::nextStringFollows() {
    // Only blanks, tabs and line ends may separate literals that are joined.
    if (!skipBlanks()) return false;
    // skipBlanks returned true, so pos_ is in range; if the character is not a quote, only blanks
    // were consumed and the next token starts at pos_.
    return buffer_[pos_] == '"';
}

void ScriptLexer::scanOperator(Token &token) {
    const auto [kind, length] = multiCharOperator(std::string_view(buffer_).substr(pos_));
    // A single-character operator consumes one character.
    const std::size_t n = length == 0 ? 1 : length;
    token.kind = kind;
    token.text.assign(buffer_, pos_, n);
    pos_ += n;
}

}  // namespace tessary
