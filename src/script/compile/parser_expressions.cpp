// The expression grammar, loosest level first; each level checks and lowers as it goes.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

#include <cfloat>
#include <cmath>

namespace tessary {

namespace {

// True for the plain '=' and for each compound assignment token. assignment() uses this to decide
// whether the token after a conditional begins an assignment.
bool isAssignmentOperator(int t) {
    switch (int(t)) {
    case '=':
    case TokAddAssign:
    case TokSubAssign:
    case TokMulAssign:
    case TokDivAssign:
    case TokModAssign:
    case TokShlAssign:
    case TokShrAssign:
    case TokAndAssign:
    case TokOrAssign:
    case TokXorAssign: return true;
    default: return false;
    }
}

}  // namespace

// Comma operator. If either side is an error, the result becomes an error, but the loop keeps
// going so that later commas are still consumed. A constant or function-name left side has no code
// to run, so the result is simply the right operand. Otherwise both codes are kept, left first,
// and the result is a value of the right operand's type.
Operand ScriptParser::expression() {
    Operand left = assignment();
    while (accept(',')) {
        Operand right = assignment();
        if (left.form == OperandForm::None || right.form == OperandForm::None) {
            left = makeError();
            continue;
        }
        if (left.isConstant() || left.form == OperandForm::Function) {
            left = std::move(right);
            continue;
        }
        // Each operand is loaded before its code moves into the result, and the left code is
        // appended first. The left side is therefore evaluated before the right side, whose value
        // is the one that remains.
        emit_.load(left);
        emit_.load(right);
        Operand result;
        result.type = right.type;
        result.form = OperandForm::Value;
        result.code.append(std::move(left.code));
        result.code.append(std::move(right.code));
        left = std::move(result);
    }
    return left;
}

// Right-associative because the right side recurses into assignment(), so a = b = 1 groups as a =
// (b = 1). The left side is only parsed as a conditional here; assign() judges whether it is a
// valid target. When no assignment operator follows, that token is pushed back.
Operand ScriptParser::assignment() {
    Operand left = conditional();
    TokenKind t = next();
    if (isAssignmentOperator(t)) {
        Operand right = assignment();
        return assign(t, std::move(left), std::move(right));
    }
    pushBack();
    return left;
}

// The middle operand is a full expression, commas included. The false branch recurses into
// conditional(), so a ? b : c ? d : e groups as a ? b : (c ? d : e). Both branches are parsed even
// when the condition is an error, so all their tokens are consumed before the error operand is
// returned.
Operand ScriptParser::conditional() {
    Operand cond = logicalOr();
    if (!accept('?')) return cond;
    // The line is taken once '?' is consumed, and checkCondition uses it when reporting on the
    // condition.
    int condLine = line();
    Operand whenTrue = expression();
    expect(':', " :");
    Operand whenFalse = conditional();
    if (cond.form == OperandForm::None) return makeError();
    checkCondition(cond, condLine);
    return conditionalOp(std::move(cond), std::move(whenTrue), std::move(whenFalse));
}

// Each binary level from here down is a left-associative loop over the next tighter level, folding
// through binary(). For example, a || b || c becomes (a || b) || c.
Operand ScriptParser::logicalOr() {
    Operand left = logicalAnd();
    while (accept(TokLogicalOr)) {
        Operand right = logicalAnd();
        left = binary(TokLogicalOr, std::move(left), std::move(right));
    }
    return left;
}

Operand ScriptParser::logicalAnd() {
    Operand left = bitOr();
    while (accept(TokLogicalAnd)) {
        Operand right = bitOr();
        left = binary(TokLogicalAnd, std::move(left), std::move(right));
    }
    return left;
}

// Precedence runs '|' looser than '^', which is looser than '&'. All three sit below && and above
// the equality operators.
Operand ScriptParser::bitOr() {
    Operand left = bitXor();
    while (accept('|')) {
        Operand right = bitXor();
        left = binary('|', std::move(left), std::move(right));
    }
    return left;
}

Operand ScriptParser::bitXor() {
    Operand left = bitAnd();
    while (accept('^')) {
        Operand right = bitAnd();
        left = binary('^', std::move(left), std::move(right));
    }
    return left;
}

Operand ScriptParser::bitAnd() {
    Operand left = equality();
    while (accept('&')) {
        Operand right = equality();
        left = binary('&', std::move(left), std::move(right));
    }
    return left;
}

// The loop reads exactly one token per turn and pushes it back once it is neither == nor !=,
// leaving that token for the looser level.
Operand ScriptParser::equality() {
    Operand left = relational();
    for (;;) {
        TokenKind t = next();
        if (t != TokEqual && t != TokNotEqual) {
            pushBack();
            return left;
        }
        Operand right = relational();
        left = binary(t, std::move(left), std::move(right));
    }
}

// '<' and '>' arrive as single characters, while <= and >= are distinct token kinds.
Operand ScriptParser::relational() {
    Operand left = shift();
    for (;;) {
        TokenKind t = next();
        if (t != '<' && t != '>' && t != TokLessEqual && t != TokGreaterEqual) {
            pushBack();
            return left;
        }
        Operand right = shift();
        left = binary(t, std::move(left), std::move(right));
    }
}

Operand ScriptParser::shift() {
    Operand left = additive();
    for (;;) {
        TokenKind t = next();
        if (t != TokShiftLeft && t != TokShiftRight) {
            pushBack();
            return left;
        }
        Operand right = additive();
        left = binary(t, std::move(left), std::move(right));
    }
}

Operand ScriptParser::additive() {
    Operand left = multiplicative();
    for (;;) {
        TokenKind t = next();
        if (t != '+' && t != '-') {
            pushBack();
            return left;
        }
        Operand right = multiplicative();
        left = binary(t, std::move(left), std::move(right));
    }
}

// Operands come from castExpression, so a cast binds tighter than '*'. In (int)x * y, only x is
// cast.
Operand ScriptParser::multiplicative() {
    Operand left = castExpression();
    for (;;) {
        TokenKind t = next();
        if (t != '*' && t != '/' && t != '%') {
            pushBack();
            return left;
        }
        Operand right = castExpression();
        left = binary(t, std::move(left), std::move(right));
    }
}

// Lookahead of two tokens. After '(', the following token is peeked and pushed back. Only a token
// that starts a declaration makes this a cast; otherwise the token is pushed back, and unary()
// parses it, so a parenthesised expression reaches primary().
Operand ScriptParser::castExpression() {
    if (next() == '(') {
        TokenKind second = next();
        pushBack();
        if (startsDeclaration(second)) {
            bool ok = true;
            TypeNode *type = typeName(ok);
            expect(')', " )");
            Operand operand = castExpression();
            // The cast operand is parsed even when the type name failed, so its tokens are
            // consumed. A failure on either side then yields one error operand.
            if (!ok || operand.form == OperandForm::None) return makeError();
            return castTo(type, std::move(operand));
        }
    }
    pushBack();
    return unary();
}

// Prefix ++ and -- recurse into unary(), while the arithmetic, '*' and '&' operators take a
// castExpression, so -(int)x is accepted. incDec gets true here for prefix form; postfix() passes
// false.
Operand ScriptParser::unary() {
    TokenKind t = next();
    switch (int(t)) {
    case TokIncrement:
    case TokDecrement: {
        Operand operand = unary();
        return incDec(std::move(operand), t == TokIncrement, true);
    }
    case '-':
    case '+':
    case '!':
    case '~': return unaryOp(t, castExpression());
    case '*': return dereference(castExpression());
    case '&': return addressOf(castExpression());
    case TokKwSizeof: return sizeofExpression();
    default: pushBack(); return postfix();
    }
}

// inSizeof_ is saved and restored rather than cleared, so a nested sizeof leaves the outer one's
// flag intact. A size of 0 marks an invalid operand. The error is reported, but a UInt 0 constant
// is still returned so parsing goes on.
Operand ScriptParser::sizeofExpression() {
    uint32_t size = 0;
    bool wasInSizeof = inSizeof_;
    inSizeof_ = true;
    bool isType = false;
    if (next() == '(') {
        TokenKind second = next();
        pushBack();
        // Only a parenthesised type name takes this path. sizeof (expr) falls through to unary(),
        // which reparses the '(' as part of the expression.
        if (startsDeclaration(second)) {
            isType = true;
            bool ok = true;
            TypeNode *type = typeName(ok);
            expect(')', " )");
            size = typeSize(type);
        }
    }
    if (!isType) {
        pushBack();
        // The operand is checked but its code is thrown away: sizeof never evaluates.
        Operand operand = unary();
        size = typeSize(operand.type);
        // A function designator has no object size, so its size is forced to 0 to trigger the
        // sizeof error.
        if (operand.form == OperandForm::Function) size = 0;
    }
    inSizeof_ = wasInSizeof;
    if (size == 0) {
        error("Invalid argument to sizeof");
        return makeIntConstant(0, TypeKind::UInt);
    }
    return makeIntConstant(int32_t(size), TypeKind::UInt);
}

// The identifier text is captured before primary() consumes it, so a direct call f(x) can give
// callExpression the name. name is cleared after every postfix operator, so only the first one can
// see it. In f[0](x), the call gets an empty name.
Operand ScriptParser::postfix() {
    Operand base;
    std::string name;
    TokenKind first = next();
    if (first == TokIdentifier) name = tok().text;
    pushBack();
    base = primary();
    for (;;) {
        TokenKind t = next();
        switch (int(t)) {
        case '[': {
            Operand index = expression();
            expect(']', " ]");
            base = indexExpression(std::move(base), std::move(index));
            break;
        }
        case '(': base = callExpression(std::move(base), name); break;
        case '.':
        case TokArrow: base = memberAccess(std::move(base), t == TokArrow); break;
        case TokIncrement:
        case TokDecrement: base = incDec(std::move(base), t == TokIncrement, false); break;
        default: pushBack(); return base;
        }
        name.clear();
    }
}

Operand ScriptParser::primary() {
    TokenKind t = next();
    switch (int(t)) {
    case TokIdentifier:
    case TokTypedefName: return identifier(tok().text);
    // Every integer literal is narrowed to int32_t, including the Long and ULong kinds.
    case TokIntLiteral: return makeIntConstant(int32_t(tok().intValue), TypeKind::Int);
    case TokUnsignedIntLiteral: return makeIntConstant(int32_t(tok().intValue), TypeKind::UInt);
    case TokLongLiteral: return makeIntConstant(int32_t(tok().intValue), TypeKind::Long);
    case TokUnsignedLongLiteral: return makeIntConstant(int32_t(tok().intValue), TypeKind::ULong);
    // The value is cut to one byte and sign-extended, so a character with byte value 0xFF becomes
    // -1 of type Char.
    case TokCharLiteral: return makeIntConstant(int32_t(int8_t(uint8_t(tok().intValue))), TypeKind::Char);
    case TokFloatLiteral: {
        double d = tok().floatValue;
        // A float literal is rounded to float precision but stored as a double, so 0.1 keeps the
        // float nearest 0.1, widened back. Non-finite values, and values beyond FLT_MAX, skip the
        // float conversion and stay as parsed.
        d = std::isfinite(d) && std::fabs(d) <= double(FLT_MAX) ? double(float(d)) : d;
        return makeConstant(basic(TypeKind::Float), doubleValue(d));
    }
    case TokDoubleLiteral: return makeConstant(basic(TypeKind::Double), doubleValue(tok().floatValue));
    case TokStringLiteral: return stringLiteral();
    case '(': {
        Operand inner = expression();
        expect(')', " )");
        return inner;
    }
    case TokKwSetjmp: return setjmpExpression();
    case TokKwLongjmp: return longjmpExpression();
    default:
        error("Syntax error");
        // After a syntax error, terminators and separators are pushed back so an enclosing rule
        // still finds its closing token. Any other token is consumed.
        if (t == ';' || t == '}' || t == ')' || t == ']' || t == ',' || t == TokEnd || t == ':') pushBack();
        return makeError();
    }
}

// The array type counts the terminating byte. For "abc", length is 3, the type is char[4], and the
// pointer value gets the start address twice and an end of address + 4. The constant also becomes
// the known address.
Operand ScriptParser::stringLiteral() {
    const std::string &bytes = tok().stringValue;
    uint32_t length = uint32_t(bytes.size());
    uint32_t address = allocateString(bytes, fileScopeInitialiser_);
    Operand op = makeConstant(context_.types.arrayOf(basic(TypeKind::Char), length + 1),
                              pointerValue(address, address, address + length + 1));
    op.isString = true;
    op.stringLength = length;
    op.knownAddress = op.constant;
    return op;
}

// Typedef names are rejected. Enum constants become Int constants. A function name becomes a
// Function operand whose constant and known address are its function value; if the symbol has no
// type, it gets a BuiltinFunction type returning int. Everything else goes to variableOperand.
Operand ScriptParser::identifier(const std::string &name) {
    Symbol *s = context_.symbols.lookup(kOrdinaryNamespace, name, inputName());
    if (!s) {
        error("Undeclared identifier " + name);
        return makeError();
    }
    if (s->storageClass == StorageClass::Typedef) {
        error("Illegal use of typedef " + name);
        return makeError();
    }
    if (s->enumConstant) return makeIntConstant(s->enumValue, TypeKind::Int);
    if (s->functionId >= 0) {
        Operand op;
        op.form = OperandForm::Function;
        op.symbol = s;
        op.type = s->type ? s->type : context_.types.make(TypeKind::BuiltinFunction, basic(TypeKind::Int));
        op.constant = functionValue(s);
        op.knownAddress = op.constant;
        return op;
    }
    return variableOperand(s);
}

// Both p[i] and i[p] are accepted: when only the index is pointer-like, the two are swapped. The
// access then lowers to *(p + i) through pointerArithmetic and dereference.
Operand ScriptParser::indexExpression(Operand base, Operand index) {
    if (base.form == OperandForm::None || index.form == OperandForm::None) return makeError();
    bool basePointer = base.type && (base.type->kind == TypeKind::Pointer || base.type->kind == TypeKind::Array);
    bool indexPointer = index.type && (index.type->kind == TypeKind::Pointer || index.type->kind == TypeKind::Array);
    if (!basePointer && indexPointer)
        std::swap(base, index);
    else if (!basePointer) {
        error("Must have pointer");
        return makeError();
    }
    if (!isIntegerKind(index.kind())) {
        error("Incompatible types");
        return makeError();
    }
    Operand sum = pointerArithmetic('+', std::move(base), std::move(index));
    return dereference(std::move(sum));
}

// The member name is read before the base is checked, so an erroneous base still consumes it. For
// '->', the base must be a pointer and is dereferenced first. A read-only struct makes the member
// read-only as well.
Operand ScriptParser::memberAccess(Operand base, bool arrow) {
    TokenKind t = next();
    if (t != TokIdentifier && t != TokTypedefName) {
        error("Illegal structure operation");
        pushBack();
        return makeError();
    }
    std::string member = tok().text;
    if (base.form == OperandForm::None) return makeError();
    TypeNode *st = base.type;
    if (arrow) {
        if (!st || st->kind != TypeKind::Pointer) {
            error("Pointer required");
            return makeError();
        }
        base = dereference(std::move(base));
        st = base.type;
    }
    if (!st || (st->kind != TypeKind::Struct && st->kind != TypeKind::Union) || !st->structInfo) {
        error("Illegal structure operation");
        return makeError();
    }
    int index = st->structInfo->memberIndex(member);
    if (index < 0) {
        error("Illegal structure operation");
        return makeError();
    }
    uint32_t offset = st->structInfo->offsets[size_t(index)];
    TypeNode *mt = st->structInfo->types[size_t(index)];
    if (isReadOnly(st) && !isReadOnly(mt)) mt = context_.types.withFlags(mt, kTypeReadOnly);
    std::optional<Value> known = base.knownAddress;
    if (base.form == OperandForm::Value) {
        // A structure value is its address (a function result, an assignment).
        base.form = OperandForm::Indirect;
    }
    // The member is reached by adding its offset to the structure address. Offset 0 adds no
    // instruction. A known address shifts by the same amount: a member at offset 8 of a struct
    // known at 100 is known at 108.
    emit_.address(base);
    Operand result = std::move(base);
    if (offset != 0) result.code.emit(OP_ADDK_P).k.u = offset;
    if (known) known->p.address += offset;
    result.form = OperandForm::Indirect;
    result.type = mt;
    result.symbol = nullptr;
    result.knownAddress = known;
    return result;
}

// setjmp takes exactly one pointer or array argument. Its loaded value feeds OP_SETJMP, and the
// result is an int with no symbol and no known address.
Operand ScriptParser::setjmpExpression() {
    expect('(', " ( ");
    Operand env = assignment();
    expect(')', " )");
    if (env.form == OperandForm::None) return makeError();
    if (!env.type || (env.type->kind != TypeKind::Pointer && env.type->kind != TypeKind::Array)) {
        error("Must have pointer");
        return makeError();
    }
    emit_.load(env);
    env.code.emit(OP_SETJMP);
    env.type = basic(TypeKind::Int);
    env.symbol = nullptr;
    env.knownAddress.reset();
    return env;
}

// longjmp takes a pointer or array environment and a value converted to int. The emitted order is
// the loaded environment, OP_BUMP 1, the loaded value, then OP_LONGJMP, and the expression has
// type void.
Operand ScriptParser::longjmpExpression() {
    expect('(', " ( ");
    Operand env = assignment();
    expect(',', " , ");
    Operand value = assignment();
    expect(')', " )");
    if (env.form == OperandForm::None || value.form == OperandForm::None) return makeError();
    if (!env.type || (env.type->kind != TypeKind::Pointer && env.type->kind != TypeKind::Array)) {
        error("Must have pointer");
        return makeError();
    }
    convert(value, basic(TypeKind::Int), false);
    Operand result;
    result.form = OperandForm::Value;
    result.type = basic(TypeKind::Void);
    emit_.load(env);
    result.code.append(std::move(env.code));
    result.code.emit(OP_BUMP, 1);
    emit_.load(value);
    result.code.append(std::move(value.code));
    result.code.emit(OP_LONGJMP);
    return result;
}

// Parsing starts at conditional(), so a top-level comma ends the constant expression. *type and
// *isConstant are written before any failure return, so callers see them even when false comes
// back.
bool ScriptParser::constantExpression(int32_t &value, TypeNode **type, bool *isConstant) {
    Operand op = conditional();
    if (type) *type = op.type;
    bool constant = op.isConstant();
    if (isConstant) *isConstant = constant;
    if (op.form == OperandForm::Function) {
        error("Function names cannot be constants");
        return false;
    }
    if (!constant) return false;
    // A floating constant is truncated toward zero: 3.9 gives 3 and -3.9 gives -3.
    if (isFloatingKind(op.kind()))
        value = int32_t(op.constant.d);
    else
        value = op.constant.i;
    return true;
}

}  // namespace tessary
