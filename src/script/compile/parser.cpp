/*
 * Drives parsing of one unit on top of the lexer. The constructor installs the parser as the
 * lexer's identifier classifier and the destructor removes it, so identifiers are looked up in the
 * symbol table as they are scanned and typedef names come back as their own kind. parseUnit resets
 * per-unit state, reads top-level items until the end of input, wraps them with frame setup and a
 * halt, and moves allocated items and cells into the unit's code. peek, accept, expect and skipTo
 * are built on the lexer's next and pushBack; expect and skipTo recover by skipping to the wanted
 * token, a ';' or the end.
 */
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

#include <cstring>
#include <utility>

namespace tessary {

ScriptParser::ScriptParser(CompileContext context) : context_(std::move(context)) {
    context_.lexer.setIdentifierClassifier(this);
}

ScriptParser::~ScriptParser() { context_.lexer.setIdentifierClassifier(nullptr); }

TokenKind ScriptParser::classifyIdentifier(Token &token) {
    Symbol *s = context_.symbols.lookup(kOrdinaryNamespace, token.text, inputName());
    token.symbol = s;
    // The symbol is attached to the token even when it is not a typedef, and is null when the
    // lookup finds nothing.
    return s && s->storageClass == StorageClass::Typedef ? TokTypedefName : TokIdentifier;
}

TokenKind ScriptParser::next() { return context_.lexer.next(); }

TokenKind ScriptParser::peek() {
    // peek uses one of the lexer's two push-back slots.
    TokenKind k = context_.lexer.next();
    context_.lexer.pushBack();
    return k;
}

void ScriptParser::pushBack() { context_.lexer.pushBack(); }
Token &ScriptParser::tok() { return context_.lexer.current(); }
int ScriptParser::line() const { return context_.lexer.line(); }
const std::string &ScriptParser::inputName() const { return context_.preprocessor.currentInputName(); }
TypeNode *ScriptParser::basic(TypeKind kind) { return context_.types.basic(kind); }

bool ScriptParser::accept(int kind) {
    // The token is consumed only on a match.
    if (next() == kind) return true;
    pushBack();
    return false;
}

void ScriptParser::error(const std::string &message) { context_.diagnostics.error(line(), message); }
void ScriptParser::errorAt(int atLine, const std::string &message) { context_.diagnostics.error(atLine, message); }
void ScriptParser::warning(const std::string &message) { context_.diagnostics.warning(line(), message); }
void ScriptParser::warningAt(int atLine, const std::string &message) { context_.diagnostics.warning(atLine, message); }

bool ScriptParser::expect(int kind, const char *spelling) {
    TokenKind t = next();
    if (t == kind) {
        context_.diagnostics.endRecovery();
        return true;
    }
    error(std::string("Expected ") + spelling);
    while (t != kind && t != ';' && t != TokEnd) t = next();
    context_.diagnostics.endRecovery();
    if (t == kind) return true;
    pushBack();
    return false;
}

void ScriptParser::skipTo(int kind) {
    TokenKind t = next();
    while (t != kind && t != ';' && t != TokEnd) t = next();
    // A ';' or the end is left unconsumed unless it was the wanted kind.
    if (t != kind) pushBack();
    context_.diagnostics.endRecovery();
}

void ScriptParser::parseUnit(CodeBlock &unitCode) {
    level_ = 1;
    function_ = nullptr;
    returnType_ = nullptr;
    frame_ = Frame{};
    loopDepth_ = breakableDepth_ = 0;
    switches_.clear();
    labels_.clear();
    pending_.clear();
    // Marks the symbol sequence where this unit starts.
    unitSymbolMark_ = context_.symbols.nextSequence();
    lastExpressionType_ = nullptr;
    CodeBlock body;
    while (peek() != TokEnd) topLevelItem(body);
    // Consumes the TokEnd that ended the loop.
    next();
    // Top-level statements that use locals run inside one frame of their own.
    CodeBlock::setCurrentLine(0);
    if (frame_.maxCells > 0 || frame_.maxAgg > 0) {
        // The aggregate area is rounded up to a multiple of 16: maxAgg 20 gives 32.
        unitCode.emitStructural(OP_FRAME, int32_t((frame_.maxAgg + 15) & ~15u));
        unitCode.emitStructural(OP_ENTER, frame_.maxCells);
    }
    // A unit with no code and no frame gets no halt either.
    if (!body.empty() || unitCode.size() > 0) {
        unitCode.append(std::move(body));
        Instruction &halt = unitCode.emitStructural(OP_HALT);
        setConstantPointer(halt, lastExpressionType_);
    }
    unitCode.threadJumps();
    // Ownership moves into the unit's code, and frame_ is cleared so the parser no longer refers
    // to those items.
    unitCode.ownedItems = std::move(frame_.ownedItems);
    unitCode.ownedCells = std::move(frame_.ownedCells);
    frame_ = Frame{};
}

std::vector<ScriptParser::PendingBody> ScriptParser::takePendingBodies() { return std::move(pending_); }

bool ScriptParser::startsDeclaration(TokenKind kind) {
    switch (kind) {
    case TokKwAuto:
    case TokKwRegister:
    case TokKwStatic:
    case TokKwExtern:
    case TokKwTypedef:
    case TokKwVoid:
    case TokKwChar:
    case TokKwShort:
    case TokKwInt:
    case TokKwLong:
    case TokKwFloat:
    case TokKwDouble:
    case TokKwSigned:
    case TokKwUnsigned:
    case TokKwConst:
    case TokKwVolatile:
    case TokKwStruct:
    case TokKwUnion:
    case TokKwEnum:
    case TokTypedefName: return true;
    default: return false;
    }
}

void ScriptParser::topLevelItem(CodeBlock &out) {
    context_.diagnostics.endRecovery();
    TokenKind t = next();
    CodeBlock::setCurrentLine(line());
    // ':' is a command only as the first token at column 0 of a line; anywhere else it is parsed
    // as an ordinary token.
    if (t == ':' && tok().lineStart) {
        command();
        return;
    }
    if (t == '?') {
        context_.diagnostics.message("\t If you want help, enter :help\n\n");
        return;
    }
    // The first token is pushed back so the declaration or statement parser reads it itself.
    pushBack();
    if (startsDeclaration(t)) {
        declaration(out);
        return;
    }
    statement(out);
}

void ScriptParser::command() {
    int commandLine = line();
    // The command's line is recorded first, then the rest of the line after ':' is taken raw,
    // outside tokenising.
    std::string rest = context_.lexer.takeRestOfLine();
    context_.runCommand(rest, commandLine);
}

}  // namespace tessary
