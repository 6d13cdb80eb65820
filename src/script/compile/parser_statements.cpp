// Statements and their lowering to jumps.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

#include <algorithm>
#include <cstring>

namespace tessary {

void ScriptParser::statement(CodeBlock &out) {
    context_.diagnostics.endRecovery();
    TokenKind t = next();
    int stmtLine = line();
    // Code emitted from here on is tagged with the statement's starting line.
    CodeBlock::setCurrentLine(stmtLine);
    switch (int(t)) {
    case '{':
        // The brace is put back because compoundStatement reads it itself.
        pushBack();
        compoundStatement(out);
        return;
    case ';': return;
    case TokKwIf: ifStatement(out); return;
    case TokKwWhile: whileStatement(out); return;
    case TokKwDo: doStatement(out); return;
    case TokKwFor: forStatement(out); return;
    case TokKwSwitch: switchStatement(out); return;
    case TokKwCase: caseLabel(out); return;
    case TokKwDefault: defaultLabel(out); return;
    case TokKwReturn: returnStatement(out); return;
    case TokKwGoto: gotoStatement(out); return;
    case TokKwBreak:
    case TokKwContinue: breakOrContinue(out, t == TokKwBreak); return;
    case TokIdentifier: {
        std::string name = tok().text;
        // An identifier followed by ':' is a label; otherwise both tokens are put back and the
        // whole is parsed as an expression.
        if (next() == ':') {
            labelStatement(out, name, stmtLine);
            return;
        }
        pushBack();
        pushBack();
        expressionStatement(out);
        return;
    }
    default:
        pushBack();
        // A declaration in statement position is reported but still parsed, so parsing continues
        // past it.
        if (startsDeclaration(t)) {
            error("Unexpected declaration");
            declaration(out);
            return;
        }
        expressionStatement(out);
        return;
    }
}

void ScriptParser::expressionStatement(CodeBlock &out) {
    Operand op = expression();
    if (op.form != OperandForm::None) {
        emit_.load(op);
        // At file scope the type of the last expression statement is remembered.
        if (!function_) lastExpressionType_ = op.type;
        out.append(std::move(op.code));
    }
    // A failed expression emits nothing, but the ';' is still expected.
    expect(';', " ; ");
}

void ScriptParser::compoundStatement(CodeBlock &out) {
    next();  // '{'
    ++level_;
    // The cell counter and aggregate offset are restored after the block, so the slots of its
    // locals are reused by later declarations.
    int32_t savedCell = frame_.nextCell;
    uint32_t savedAgg = frame_.aggOffset;
    blockItems(out);
    // Symbols of this level are removed before level_ is lowered, so names declared inside go out
    // of scope.
    context_.symbols.removeLevel(level_);
    frame_.nextCell = savedCell;
    frame_.aggOffset = savedAgg;
    --level_;
}

void ScriptParser::blockItems(CodeBlock &out) {
    bool sawStatement = false;
    for (;;) {
        TokenKind t = next();
        CodeBlock::setCurrentLine(line());
        if (t == '}') return;
        if (t == TokEnd) {
            error("Expected }");
            // End of input is put back so enclosing parsers also see it.
            pushBack();
            return;
        }
        pushBack();
        if (startsDeclaration(t)) {
            context_.diagnostics.endRecovery();
            // A declaration after a statement in the same block is reported but still parsed.
            if (sawStatement) error("Unexpected declaration");
            declaration(out);
        } else {
            sawStatement = true;
            statement(out);
        }
    }
}

// A void condition is an error; a struct or other non-scalar only warns. atLine is taken by
// callers before parsing, so messages point at the condition's start.
void ScriptParser::checkCondition(Operand &op, int atLine) {
    if (op.form == OperandForm::None || !op.type) return;
    TypeKind k = op.type->kind;
    if (k == TypeKind::Void)
        errorAt(atLine, "Void expression");
    else if (!isScalarKind(k))
        warningAt(atLine, "Possible non relational operation");
}

Operand ScriptParser::parenthesisedCondition() {
    int condLine = line();
    expect('(', " ( ");
    Operand cond = expression();
    expect(')', " )");
    checkCondition(cond, condLine);
    return cond;
}

// Returns the index of an emitted jump to patch, or -1 when none was emitted: for an erroneous
// condition, or a constant whose truth differs from jumpIfTrue.
int32_t ScriptParser::emitBranch(CodeBlock &out, Operand &cond, bool jumpIfTrue) {
    if (cond.form == OperandForm::None) return -1;
    // Constant conditions are folded: while (1) gets an unconditional back jump, and if (1) emits
    // no jump to the else part.
    if (cond.isConstant()) {
        bool truth = isFloatingKind(cond.kind()) ? cond.constant.d != 0.0
                     : (cond.kind() == TypeKind::Pointer || cond.kind() == TypeKind::Array)
                         ? cond.constant.p.address != 0
                         : cond.constant.u != 0;
        if (truth != jumpIfTrue) return -1;
        return out.emitJump(OP_JUMP);
    }
    bool isDouble = isFloatingKind(cond.kind());
    emit_.load(cond);
    out.append(std::move(cond.code));
    // Floating conditions use the double test opcodes; every other kind uses the integer ones.
    return out.emitJump(jumpIfTrue ? (isDouble ? OP_JNZD : OP_JNZ) : (isDouble ? OP_JZD : OP_JZ));
}

// Patches break and continue jumps at or after fromIndex and erases their fixups, so outer loops
// never patch them again; a target of -1 leaves that kind for an enclosing construct.
void ScriptParser::resolveLoopJumps(CodeBlock &out, int32_t fromIndex, int32_t breakTarget, int32_t continueTarget) {
    auto &fixups = out.fixups();
    for (auto it = fixups.begin(); it != fixups.end();) {
        bool mine = it->index >= fromIndex && ((it->kind == CodeFixup::Break && breakTarget >= 0) ||
                                               (it->kind == CodeFixup::Continue && continueTarget >= 0));
        if (mine) {
            out.patchJumpTo(it->index, it->kind == CodeFixup::Break ? breakTarget : continueTarget);
            it = fixups.erase(it);
        } else {
            ++it;
        }
    }
}

void ScriptParser::ifStatement(CodeBlock &out) {
    Operand cond = parenthesisedCondition();
    int32_t toElse = emitBranch(out, cond, false);
    statement(out);
    if (accept(TokKwElse)) {
        // The then-branch ends with a jump over the else part; when toElse is -1 there is nothing
        // to patch.
        int32_t toEnd = out.emitJump(OP_JUMP);
        if (toElse >= 0) out.patchJumpTo(toElse, out.size());
        statement(out);
        out.patchJumpTo(toEnd, out.size());
    } else if (toElse >= 0) {
        out.patchJumpTo(toElse, out.size());
    }
}

void ScriptParser::whileStatement(CodeBlock &out) {
    Operand cond = parenthesisedCondition();
    CodeBlock body;
    ++loopDepth_;
    ++breakableDepth_;
    statement(body);
    --loopDepth_;
    --breakableDepth_;
    // The condition is parsed first but its code goes after the body: jump to test, body, test,
    // branch back when true. while (0) thus jumps to a test with no branch and leaves the body
    // unreachable.
    int32_t toTest = out.emitJump(OP_JUMP);
    int32_t bodyStart = out.size();
    out.append(std::move(body));
    int32_t test = out.size();
    out.patchJumpTo(toTest, test);
    int32_t back = emitBranch(out, cond, true);
    if (back >= 0) out.patchJumpTo(back, bodyStart);
    // Break goes past the back branch; continue goes to the test.
    resolveLoopJumps(out, bodyStart, out.size(), test);
}

void ScriptParser::doStatement(CodeBlock &out) {
    int32_t bodyStart = out.size();
    ++loopDepth_;
    ++breakableDepth_;
    statement(out);
    --loopDepth_;
    --breakableDepth_;
    if (next() != TokKwWhile) {
        error("Missing while in do while statement");
        pushBack();
        skipTo(';');
        // Without while, break and continue both go to the end of the body.
        resolveLoopJumps(out, bodyStart, out.size(), out.size());
        return;
    }
    Operand cond = parenthesisedCondition();
    expect(';', " ; ");
    // The test is the continue target; a true condition branches back to the body start.
    int32_t test = out.size();
    int32_t back = emitBranch(out, cond, true);
    if (back >= 0) out.patchJumpTo(back, bodyStart);
    resolveLoopJumps(out, bodyStart, out.size(), test);
}

void ScriptParser::forStatement(CodeBlock &out) {
    expect('(', " ( ");
    if (!accept(';')) {
        Operand init = expression();
        if (init.form != OperandForm::None) {
            // The init expression runs once before the loop; its value is loaded and discarded.
            emit_.load(init);
            out.append(std::move(init.code));
        }
        expect(';', " ; ");
    }
    Operand cond;
    bool hasCond = false;
    int condLine = line();
    if (!accept(';')) {
        cond = expression();
        checkCondition(cond, condLine);
        hasCond = true;
        expect(';', " ; ");
    }
    Operand step;
    bool hasStep = false;
    if (!accept(')')) {
        step = expression();
        hasStep = true;
        expect(')', " )");
    }
    CodeBlock body;
    ++loopDepth_;
    ++breakableDepth_;
    statement(body);
    --loopDepth_;
    --breakableDepth_;
    // Same layout as while: jump to test, body, step, test, back branch; continue goes to the
    // step.
    int32_t toTest = out.emitJump(OP_JUMP);
    int32_t bodyStart = out.size();
    out.append(std::move(body));
    int32_t continueTarget = out.size();
    if (hasStep && step.form != OperandForm::None) {
        emit_.load(step);
        out.append(std::move(step.code));
    }
    out.patchJumpTo(toTest, out.size());
    // Without a condition the back jump is unconditional, so the loop ends only through a jump out
    // of it.
    int32_t back = hasCond ? emitBranch(out, cond, true) : out.emitJump(OP_JUMP);
    if (back >= 0) out.patchJumpTo(back, bodyStart);
    resolveLoopJumps(out, bodyStart, out.size(), continueTarget);
}

void ScriptParser::switchStatement(CodeBlock &out) {
    int switchLine = line();
    expect('(', " ( ");
    Operand control = expression();
    expect(')', " )");
    // A non-integer control is reported and replaced by an error operand so the body is still
    // parsed.
    if (control.form != OperandForm::None && !isIntegerKind(control.kind())) {
        errorAt(switchLine, "Illegal switch statement");
        control = makeError();
    }
    emit_.load(control);
    out.append(std::move(control.code));
    int32_t sw = out.size();
    // Case and default offsets in the table are counted from this switch instruction.
    out.emitStructural(OP_SWITCH);
    switches_.emplace_back();
    // Only breakableDepth_ rises, so continue inside a switch needs an enclosing loop, and the -1
    // below leaves continue fixups for it.
    ++breakableDepth_;
    int32_t bodyStart = out.size();
    statement(out);
    --breakableDepth_;
    switches_.pop_back();
    int32_t end = out.size();
    auto table = std::make_unique<SwitchTable>();
    // Without a default label, an unmatched value goes to the end of the switch.
    table->defaultOffset = end - sw;
    auto &fixups = out.fixups();
    for (auto it = fixups.begin(); it != fixups.end();) {
        // Only fixups from this body are collected; nested switches have already erased theirs.
        if (it->index >= bodyStart && (it->kind == CodeFixup::Case || it->kind == CodeFixup::Default)) {
            if (it->kind == CodeFixup::Case)
                table->cases.emplace_back(it->value, it->index - sw);
            else
                table->defaultOffset = it->index - sw;
            it = fixups.erase(it);
        } else {
            ++it;
        }
    }
    // Cases are sorted by value: case 3 at sw+5 and case 1 at sw+2 give the table (1, 2), (3, 5).
    std::sort(table->cases.begin(), table->cases.end());
    const SwitchTable *attached = out.attach(std::move(table));
    setConstantPointer(out[sw], attached);
    resolveLoopJumps(out, bodyStart, end, -1);
}

void ScriptParser::caseLabel(CodeBlock &out) {
    int caseLine = line();
    int32_t value = 0;
    TypeNode *type = nullptr;
    bool isConst = false;
    constantExpression(value, &type, &isConst);
    bool valid = false;
    // Checks run in order and only the first failure is reported; the kind test accepts char
    // through unsigned int, enum included, in the order typeName lists them, so the long kinds are
    // rejected.
    if (switches_.empty())
        errorAt(caseLine, "Illegal label");
    else if (!isConst)
        errorAt(caseLine, "Must be const_expr type");
    else if (!type || !(type->kind <= TypeKind::UInt))
        errorAt(caseLine, "Must be integer type");
    else if (!switches_.back().values.insert(value).second)
        errorAt(caseLine, "Duplicate case in switch");
    else
        valid = true;
    // The fixup records the case value and the position of the code after the label.
    if (valid) out.addFixup(CodeFixup::Case, out.size(), caseLine, value);
    expect(':', " :");
    // A label directly before '}' takes no statement.
    if (peek() != '}') statement(out);
}

void ScriptParser::defaultLabel(CodeBlock &out) {
    int defaultLine = line();
    if (switches_.empty())
        errorAt(defaultLine, "Illegal label");
    else if (switches_.back().hasDefault)
        errorAt(defaultLine, "Duplicate default in switch");
    else {
        // At most one default per switch; the flag lives on the innermost entry of switches_.
        switches_.back().hasDefault = true;
        out.addFixup(CodeFixup::Default, out.size(), defaultLine);
    }
    expect(':', " :");
    if (peek() != '}') statement(out);
}

void ScriptParser::labelStatement(CodeBlock &out, const std::string &name, int labelLine) {
    if (!function_)
        errorAt(labelLine, "Misplaced label statement");
    else if (!labels_.insert(name).second)
        errorAt(labelLine, "Duplicate label " + name);
    else
        out.addFixup(CodeFixup::Label, out.size(), labelLine, 0, name);
    if (peek() != '}') statement(out);
}

void ScriptParser::gotoStatement(CodeBlock &out) {
    int gotoLine = line();
    if (!function_) {
        error("Misplaced goto statement");
        skipTo(';');
        return;
    }
    if (next() != TokIdentifier) {
        error("expected goto label");
        pushBack();
        skipTo(';');
        return;
    }
    std::string name = tok().text;
    out.emit(OP_JUMP);
    // The jump's index is recorded with the label name so it can be patched later.
    out.addFixup(CodeFixup::Goto, out.size() - 1, gotoLine, 0, name);
    expect(';', " ; ");
}

void ScriptParser::breakOrContinue(CodeBlock &out, bool isBreak) {
    // break needs an enclosing loop or switch, continue an enclosing loop.
    if (isBreak ? breakableDepth_ == 0 : loopDepth_ == 0) {
        error(isBreak ? "Misplaced break statement" : "Misplaced continue statement");
        skipTo(';');
        return;
    }
    out.emit(OP_JUMP);
    // The fixup is left for resolveLoopJumps of the enclosing construct.
    out.addFixup(isBreak ? CodeFixup::Break : CodeFixup::Continue, out.size() - 1, line());
    expect(';', " ; ");
}

void ScriptParser::returnStatement(CodeBlock &out) {
    int returnLine = line();
    if (!function_) {
        error("Misplaced return statement");
        skipTo(';');
        return;
    }
    // Without a recorded return type, int is assumed.
    TypeNode *rt = returnType_ ? returnType_ : basic(TypeKind::Int);
    if (accept(';')) {
        // A bare return in a non-void function only warns and still returns.
        if (rt->kind != TypeKind::Void) warningAt(returnLine, "missing return value");
        out.emit(OP_RETURN);
        return;
    }
    Operand value = expression();
    expect(';', " ; ");
    // After an error no return instruction is emitted.
    if (value.form == OperandForm::None) return;
    if (rt->kind == TypeKind::Void) {
        errorAt(returnLine, "Illegal return type, expected void");
        return;
    }
    if (value.addressOfLocal) warningAt(returnLine, "Possible dangling pointer");
    if (rt->kind == TypeKind::Struct || rt->kind == TypeKind::Union) {
        if (!typesCompatible(value.type, rt)) {
            errorAt(returnLine, "Illegal cast operation");
            return;
        }
        // The result is copied into the caller's area, whose address is the hidden first parameter.
        out.emit(OP_LDL_SP, -1);
        out.emit(OP_BUMP, 1);
        emit_.load(value);
        out.append(std::move(value.code));
        // Copies typeSize(rt) bytes from the value into the caller's area before returning.
        out.emit(OP_COPYSTRUCT, int32_t(typeSize(rt)));
        out.emit(OP_RETURN);
        return;
    }
    // A scalar result is converted to the return type; a failed conversion emits nothing.
    if (!convert(value, rt, false)) return;
    emit_.load(value);
    out.append(std::move(value.code));
    out.emit(OP_RETURN);
}

}  // namespace tessary
