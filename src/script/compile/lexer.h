#pragma once

#include <string>
#include <string_view>

#include "script/compile/token.h"
#include "script/compile/token_ring.h"
#include "script/diagnostics/script_diagnostics.h"
#include "script/preprocess/line_source.h"

namespace tessary {

// Installed by the parser to give identifiers their meaning while they are scanned: it looks the
// name up in the current namespace, creates a symbol when a declaration is being read, attaches
// the symbol to token.symbol and returns TokIdentifier or TokTypedefName.
class IdentifierClassifier {
public:
    virtual ~IdentifierClassifier() = default;
    virtual TokenKind classifyIdentifier(Token &token) = 0;
};

// Turns preprocessed lines into tokens. Without a classifier every identifier is TokIdentifier.
class ScriptLexer {
public:
    ScriptLexer(LineSource &source, ScriptDiagnostics &diagnostics);

    void setIdentifierClassifier(IdentifierClassifier *classifier) { classifier_ = classifier; }

    // Scans (or re-delivers a pushed-back) token, makes it current and returns its kind.
    TokenKind next();
    // Returns the current token so the next call of next() delivers it again; at most two deep.
    // False when two tokens are already pushed back.
    bool pushBack() { return ring_.pushBack(); }

    Token &current() { return ring_.current(); }
    const Token &current() const { return ring_.current(); }
    TokenKind kind() const { return current().kind; }
    int line() const { return current().line; }

    // The unscanned rest of the current line, consumed. A host command reads its arguments this
    // way right after its ':' and name; nothing may be pushed back at that moment.
    std::string takeRestOfLine();

    // Forgets the current line and every pushed-back token (start of a unit, or after abandoning one).
    void reset();

private:
    bool fillLine();
    bool skipBlanks();
    void scan(Token &token);
    void scanIdentifier(Token &token);
    void scanNumber(Token &token);
    void scanCharacter(Token &token);
    void scanString(Token &token);
    void scanOperator(Token &token);
    bool nextStringFollows();
    void lexError(std::string_view message);

    LineSource &source_;
    ScriptDiagnostics &diagnostics_;
    IdentifierClassifier *classifier_ = nullptr;
    TokenRing ring_;
    std::string buffer_;
    std::size_t pos_ = 0;
    int line_ = 0;
    bool atLineStart_ = false;
    bool lineEndsUnit_ = false;  // the current line is the marker line that closes a unit
};

}  // namespace tessary
