// Operators: type rules, constant folding and the instructions of each operation family.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

#include <algorithm>

namespace tessary {

namespace {

bool isComparison(int op) {
    return op == '<' || op == '>' || op == TokLessEqual || op == TokGreaterEqual || op == TokEqual || op == TokNotEqual;
}

// Gives a single character for error messages: the two shift tokens print as '<' and '>', and
// every other operator token is narrowed with char(op).
char operatorChar(int op) {
    switch (op) {
    case TokShiftLeft: return '<';
    case TokShiftRight: return '>';
    default: return char(op);
    }
}

// Any op that is not one of the first five cases is treated as not-equal, so callers pass only
// operators that isComparison accepted.
template <typename T>
bool compareInts(int op, T a, T b) {
    switch (op) {
    case '<': return a < b;
    case TokLessEqual: return a <= b;
    case '>': return a > b;
    case TokGreaterEqual: return a >= b;
    case TokEqual: return a == b;
    default: return a != b;
    }
}

// Arrays count as pointers here, so an array operand takes the pointer rules for +, - and
// comparison; an operand without a type is never a pointer.
bool isPointerOperand(const Operand &op) {
    return op.type && (op.type->kind == TypeKind::Pointer || op.type->kind == TypeKind::Array);
}

// Matches a function value itself, not a pointer to one; comparison and logical treat such
// operands like pointers.
bool isFunctionPointerish(const Operand &op) { return op.type && isFunctionKind(op.type->kind); }

}  // namespace

// Picks the later of the two kinds in TypeKind order, with UInt ranked as ULong, then raises
// anything below Int to Int. For example Char with UChar gives Int, UInt with Int gives ULong, and
// Int with Float gives Float.
TypeNode *ScriptParser::arithmeticResult(TypeNode *a, TypeNode *b) {
    auto rank = [](TypeKind k) { return k == TypeKind::UInt ? TypeKind::ULong : k; };
    TypeKind r = std::max(rank(a->kind), rank(b->kind));
    if (r < TypeKind::Int) r = TypeKind::Int;
    return basic(r);
}

// Folds two constant operands. It returns false only for a division or remainder by zero, after
// reporting it and leaving result untouched, so arithmetic and comparison fall back to emitting
// code. Every other outcome, error operands included, returns true.
bool ScriptParser::foldBinary(int op, Operand &left, Operand &right, Operand &result) {
    bool lp = isPointerOperand(left), rp = isPointerOperand(right);
    if (lp || rp) {
        TypeNode *lt = lp ? left.type : nullptr;
        // Pointer plus or minus an integer moves the address by the count times the element size:
        // with an element size of 4, p + 3 adds 12 and p - 3 adds 0u - 12, which wraps to the
        // lower address.
        if (lp && !rp && isIntegerKind(right.kind()) && (op == '+' || op == '-')) {
            uint32_t size = typeSize(lt->next);
            uint32_t delta = uint32_t(right.constant.i) * size;
            result = makeConstant(decay(lt), left.constant);
            result.constant.p.address += op == '+' ? delta : 0u - delta;
            return true;
        }
        // Integer plus pointer is folded the same way; integer minus pointer falls through to the
        // error below.
        if (rp && !lp && isIntegerKind(left.kind()) && op == '+') {
            uint32_t delta = uint32_t(left.constant.i) * typeSize(right.type->next);
            result = makeConstant(decay(right.type), right.constant);
            result.constant.p.address += delta;
            return true;
        }
        // Pointer difference is the byte distance divided by the element size, so addresses 12
        // bytes apart with size 4 give 3; sizes 0 and 1 leave the byte count undivided, which also
        // avoids dividing by zero.
        if (lp && rp && op == '-') {
            uint32_t size = typeSize(left.type->next);
            int32_t diff = int32_t(left.constant.p.address - right.constant.p.address);
            result = makeIntConstant(size >= 2 ? diff / int32_t(size) : diff);
            return true;
        }
        // A pointer compared with a non-pointer compares its address with the other side's
        // unsigned bits, always as an unsigned comparison.
        if (isComparison(op)) {
            uint32_t a = lp ? left.constant.p.address : left.constant.u;
            uint32_t b = rp ? right.constant.p.address : right.constant.u;
            result = makeIntConstant(compareInts<uint32_t>(op, a, b));
            return true;
        }
        error("Illegal constant pointer operation");
        result = makeError();
        return true;
    }
    // LongLong constants are not folded here; they, like non-arithmetic constants, give an error
    // operand.
    if (!isArithmeticKind(left.kind()) || !isArithmeticKind(right.kind()) || left.kind() == TypeKind::LongLong ||
        right.kind() == TypeKind::LongLong) {
        error("Illegal constants");
        result = makeError();
        return true;
    }
    TypeNode *rt = arithmeticResult(left.type, right.type);
    OperationFamily f = familyOf(rt->kind);
    // Both operands take the result's kind through the conversions the run-time code uses: an integer
    // meeting a float is rounded to float first.
    auto converted = [&](const Operand &operand) {
        // Each constant is copied and converted to the result type, so folding sees the same
        // values the emitted conversion would produce.
        Operand c = makeConstant(operand.type, operand.constant);
        convert(c, rt, false);
        return c.constant;
    };
    const Value lv = converted(left), rv = converted(right);
    // The family of the common type decides the comparison: doubles compare as doubles, the
    // Unsigned family compares the uint32 bits, and the rest compare as signed int32.
    if (isComparison(op)) {
        bool v;
        if (f == OperationFamily::Double)
            v = compareInts<double>(op, lv.d, rv.d);
        else if (f == OperationFamily::Unsigned)
            v = compareInts<uint32_t>(op, lv.u, rv.u);
        else
            v = compareInts<int32_t>(op, lv.i, rv.i);
        result = makeIntConstant(v);
        return true;
    }
    if (f == OperationFamily::Double) {
        double a = lv.d, b = rv.d, r = 0;
        switch (op) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        case '/':
            // Returning false without setting result lets the caller emit the division for run
            // time instead of folding it.
            if (b == 0.0) {
                error("Illegal constants");
                return false;
            }
            r = a / b;
            break;
        // Remainder, shifts and bitwise operators have no double form.
        default:
            error(std::string("illegal binary operation to `") + operatorChar(op) + "'");
            result = makeError();
            return true;
        }
        result = makeConstant(rt, doubleValue(r));
        return true;
    }
    // Integer folding works on uint32 bits, so +, - and * wrap modulo 2^32 for signed and unsigned
    // alike; for example, 0x7FFFFFFF + 1 gives 0x80000000.
    uint32_t a = lv.u, b = rv.u, r = 0;
    bool isUnsigned = f == OperationFamily::Unsigned;
    switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/':
    case '%':
        if (b == 0) {
            error("Illegal constants");
            return false;
        }
        // Division by -1 is done as negation and its remainder is 0. This keeps the signed
        // division away from its one overflowing case, the most negative int32 divided by -1.
        if (isUnsigned)
            r = op == '/' ? a / b : a % b;
        else if (int32_t(b) == -1)
            r = op == '/' ? 0u - a : 0u;
        else
            r = uint32_t(op == '/' ? int32_t(a) / int32_t(b) : int32_t(a) % int32_t(b));
        break;
    case '&': r = a & b; break;
    case '|': r = a | b; break;
    case '^': r = a ^ b; break;
    // The shift count is masked to its low five bits, so a count of 33 shifts by 1; signed right
    // shift goes through int32 so the sign bit is copied in.
    case TokShiftLeft: r = a << (b & 31); break;
    case TokShiftRight: r = isUnsigned ? a >> (b & 31) : uint32_t(int32_t(a) >> (b & 31)); break;
    default:
        error("Illegal constants");
        result = makeError();
        return true;
    }
    Value v{};
    v.u = r;
    result = makeConstant(rt, v);
    return true;
}

Operand ScriptParser::binary(int op, Operand left, Operand right) {
    // An operand of form None propagates as an error operand, with no further message.
    if (left.form == OperandForm::None || right.form == OperandForm::None) return makeError();
    if (op == TokLogicalAnd || op == TokLogicalOr) return logical(op, std::move(left), std::move(right));
    if (isComparison(op)) return comparison(op, std::move(left), std::move(right));
    bool lp = isPointerOperand(left), rp = isPointerOperand(right);
    // Two constant operands with a pointer on either side go to foldBinary for every operator, so
    // a constant pointer times a constant reports the constant-pointer error rather than
    // "Incompatible types".
    if ((lp || rp) && left.isConstant() && right.isConstant()) {
        Operand folded;
        foldBinary(op, left, right, folded);
        return folded;
    }
    // Only + and - have pointer rules; any other operator with a pointer reaches arithmetic, which
    // rejects it because pointers and arrays are not arithmetic kinds.
    if ((op == '+' || op == '-') && (lp || rp)) return pointerArithmetic(op, std::move(left), std::move(right));
    return arithmetic(op, std::move(left), std::move(right));
}

Operand ScriptParser::arithmetic(int op, Operand left, Operand right) {
    TypeKind lk = left.kind(), rk = right.kind();
    // These operators accept only integer operands; +, -, * and / also accept floating ones.
    bool integerOnly = op == '%' || op == TokShiftLeft || op == TokShiftRight || op == '&' || op == '|' || op == '^';
    if (!isArithmeticKind(lk) || !isArithmeticKind(rk)) {
        error("Incompatible types");
        return makeError();
    }
    if (integerOnly && (isFloatingKind(lk) || isFloatingKind(rk))) {
        error(std::string("illegal binary operation to `") + operatorChar(op) + "'");
        return makeError();
    }
    if (left.isConstant() && right.isConstant()) {
        Operand folded;
        // A false return means a constant division by zero, already reported; code is then emitted
        // for it instead.
        if (foldBinary(op, left, right, folded)) return folded;
    }
    TypeNode *rt = arithmeticResult(left.type, right.type);
    OperationFamily f = familyOf(rt->kind);
    Operand result;
    result.type = rt;
    result.form = OperandForm::Value;
    // The left operand is converted to the common type before it is loaded, so the opcode sees
    // both sides in that type.
    convert(left, rt, false);
    emit_.load(left);
    result.code.append(std::move(left.code));
    // A constant right operand of + or - becomes the operand of one instruction.
    if ((op == '+' || op == '-') && right.isConstant() && f != OperationFamily::Double) {
        // The constant is converted to the result type first, so ins.k holds it in the same type
        // as the left value, and the right operand is never loaded. The integer and unsigned
        // families share the _I opcodes.
        convert(right, rt, false);
        Instruction &ins = result.code.emit(op == '+' ? OP_ADDK_I : OP_SUBK_I);
        ins.k = right.constant;
        return result;
    }
    if ((op == '+' || op == '-') && right.isConstant() && f == OperationFamily::Double) {
        convert(right, rt, false);
        Instruction &ins = result.code.emit(op == '+' ? OP_ADDK_D : OP_SUBK_D);
        ins.k = right.constant;
        return result;
    }
    // The general path loads the left value, emits OP_BUMP 1, loads the right value and ends with
    // the family's opcode; comparison and pointerArithmetic use the same sequence.
    result.code.emit(OP_BUMP, 1);
    convert(right, rt, false);
    emit_.load(right);
    result.code.append(std::move(right.code));
    result.code.emit(emit_.arithmeticOpcode(op, f));
    return result;
}

Operand ScriptParser::pointerArithmetic(int op, Operand left, Operand right) {
    bool lp = isPointerOperand(left), rp = isPointerOperand(right);
    // Pointer minus pointer needs element types that typesCompatible accepts. Its result is an
    // Int, and OP_DIFF_P gets the element size to turn bytes into elements.
    if (lp && rp) {
        if (op != '-') {
            error("Incompatible types");
            return makeError();
        }
        if (!typesCompatible(left.type->next, right.type->next)) {
            error("Mixed pointer operation");
            return makeError();
        }
        uint32_t size = typeSize(left.type->next);
        if (left.isConstant() && right.isConstant()) {
            Operand folded;
            foldBinary(op, left, right, folded);
            return folded;
        }
        Operand result;
        result.type = basic(TypeKind::Int);
        result.form = OperandForm::Value;
        emit_.load(left);
        result.code.append(std::move(left.code));
        result.code.emit(OP_BUMP, 1);
        emit_.load(right);
        result.code.append(std::move(right.code));
        result.code.emit(OP_DIFF_P, int32_t(size));
        return result;
    }
    Operand &ptr = lp ? left : right;
    Operand &num = lp ? right : left;
    // Integer minus pointer is rejected, as is any non-integer offset.
    if (!isIntegerKind(num.kind()) || (rp && op == '-')) {
        error("Incompatible types");
        return makeError();
    }
    uint32_t size = typeSize(ptr.type->next);
    // A zero element size gives no stride to scale by, so such pointers take no arithmetic.
    if (size == 0) {
        error("Illegal pointer operation");
        return makeError();
    }
    // The result is the pointer type with any array level decayed, so array + 1 yields a pointer.
    TypeNode *rt = decay(ptr.type);
    if (left.isConstant() && right.isConstant()) {
        Operand folded;
        foldBinary(op, left, right, folded);
        return folded;
    }
    std::optional<Value> known;
    // A pointer whose address is known at compile time keeps it through a constant offset: known
    // address 100, element size 4 and p - 2 give 92.
    if (ptr.knownAddress && num.isConstant()) {
        known = ptr.knownAddress;
        uint32_t delta = uint32_t(num.constant.i) * size;
        known->p.address += op == '-' ? 0u - delta : delta;
    }
    Operand result;
    result.type = rt;
    result.form = OperandForm::Value;
    result.knownAddress = known;
    // A constant offset becomes one ADDK_P or SUBK_P with the byte delta; an offset of 0 emits
    // nothing beyond the pointer load.
    if (num.isConstant()) {
        emit_.load(ptr);
        result.code.append(std::move(ptr.code));
        uint32_t delta = uint32_t(num.constant.i) * size;
        if (delta != 0) {
            Instruction &ins = result.code.emit(op == '-' ? OP_SUBK_P : OP_ADDK_P);
            ins.k.u = delta;
        }
        return result;
    }
    emit_.load(left);
    result.code.append(std::move(left.code));
    result.code.emit(OP_BUMP, 1);
    emit_.load(right);
    result.code.append(std::move(right.code));
    // For integer plus pointer the operands were loaded in source order, so OP_SWAP puts the
    // pointer first; OP_INDEX then scales the integer by the element size, negated for -.
    if (rp) result.code.emit(OP_SWAP);
    result.code.emit(OP_INDEX, op == '-' ? -int32_t(size) : int32_t(size));
    return result;
}

Operand ScriptParser::comparison(int op, Operand left, Operand right) {
    // Function values count as pointers, so a function can be compared with a pointer or with an
    // integer.
    bool lp = isPointerOperand(left) || isFunctionPointerish(left);
    bool rp = isPointerOperand(right) || isFunctionPointerish(right);
    if (lp || rp) {
        // A pointer against an integer: the integer takes the pointer's type.
        if (lp && !rp) {
            if (!isIntegerKind(right.kind())) {
                error("Undefined type for relational operation");
                return makeError();
            }
            // An array side is decayed first, so the integer is converted to a pointer type rather
            // than an array.
            convert(right, left.type->kind == TypeKind::Pointer ? left.type : decay(left.type), false);
        } else if (rp && !lp) {
            if (!isIntegerKind(left.kind())) {
                error("Undefined type for relational operation");
                return makeError();
            }
            convert(left, right.type->kind == TypeKind::Pointer ? right.type : decay(right.type), false);
        }
        // Constant function operands are never folded, since foldBinary's pointer rules do not
        // cover function kinds; they are compared at run time.
        if (left.isConstant() && right.isConstant() && !isFunctionPointerish(left) && !isFunctionPointerish(right)) {
            Operand folded;
            foldBinary(op, left, right, folded);
            return folded;
        }
        Operand result;
        result.type = basic(TypeKind::Int);
        result.form = OperandForm::Value;
        emit_.load(left);
        result.code.append(std::move(left.code));
        result.code.emit(OP_BUMP, 1);
        emit_.load(right);
        result.code.append(std::move(right.code));
        result.code.emit(emit_.pointerCompareOpcode(op));
        return result;
    }
    // Non-pointer comparisons need two arithmetic operands. These are converted to their
    // arithmeticResult type and compared with that family's opcode; the result is always an Int.
    if (!isArithmeticKind(left.kind()) || !isArithmeticKind(right.kind())) {
        error("Undefined type for relational operation");
        return makeError();
    }
    if (left.isConstant() && right.isConstant()) {
        Operand folded;
        if (foldBinary(op, left, right, folded)) return folded;
    }
    TypeNode *ct = arithmeticResult(left.type, right.type);
    Operand result;
    result.type = basic(TypeKind::Int);
    result.form = OperandForm::Value;
    convert(left, ct, false);
    emit_.load(left);
    result.code.append(std::move(left.code));
    result.code.emit(OP_BUMP, 1);
    convert(right, ct, false);
    emit_.load(right);
    result.code.append(std::move(right.code));
    result.code.emit(emit_.compareOpcode(op, familyOf(ct->kind)));
    return result;
}

Operand ScriptParser::logical(int op, Operand left, Operand right) {
    bool isAnd = op == TokLogicalAnd;
    // Pointers, arrays and function values are valid operands besides arithmetic ones; structs,
    // unions and void are rejected.
    auto scalar = [](const Operand &o) {
        return o.type &&
               (isScalarKind(o.type->kind) || o.type->kind == TypeKind::Array || isFunctionKind(o.type->kind));
    };
    if (!scalar(left) || !scalar(right)) {
        error(isAnd ? "syntax error associated near '&&'" : "syntax error near '||'");
        return makeError();
    }
    // Truth of a constant: doubles compare with 0.0, pointers and arrays by address, and
    // everything else by its integer bits.
    auto truth = [](const Operand &o) {
        if (isFloatingKind(o.kind())) return o.constant.d != 0.0;
        if (o.type->kind == TypeKind::Pointer || o.type->kind == TypeKind::Array) return o.constant.p.address != 0;
        return o.constant.u != 0;
    };
    // Loads the operand and applies the TOBOOL opcode matching its kind, retyping it as Int.
    auto toBool = [&](Operand &o) {
        emit_.load(o);
        TypeKind k = o.kind();
        o.code.emit(isFloatingKind(k)                                  ? OP_TOBOOL_D
                    : (k == TypeKind::Pointer || k == TypeKind::Array) ? OP_TOBOOL_P
                                                                       : OP_TOBOOL_I);
        o.type = basic(TypeKind::Int);
    };
    // A constant left side short-circuits at compile time. For &&, a false left gives 0; for ||, a
    // true one gives 1, and the right side's code is discarded. Otherwise the result is the right
    // side's truth value.
    if (left.isConstant()) {
        bool lv = truth(left);
        if (isAnd ? !lv : lv) return makeIntConstant(isAnd ? 0 : 1);
        if (right.isConstant()) return makeIntConstant(truth(right) ? 1 : 0);
        toBool(right);
        return right;
    }
    Operand result;
    result.type = basic(TypeKind::Int);
    result.form = OperandForm::Value;
    bool leftDouble = isFloatingKind(left.kind());
    emit_.load(left);
    result.code.append(std::move(left.code));
    // The jump skips the right operand: && jumps when the left is zero and || when it is nonzero,
    // with the D forms for floating left values. The target is patched to the end of the code.
    int32_t jump = result.code.emitJump(isAnd ? (leftDouble ? OP_JZD : OP_JZ) : (leftDouble ? OP_JNZD : OP_JNZ));
    toBool(right);
    result.code.append(std::move(right.code));
    result.code.patchJumpTo(jump, result.code.size());
    return result;
}

Operand ScriptParser::conditionalOp(Operand cond, Operand whenTrue, Operand whenFalse) {
    TypeNode *tt = whenTrue.type, *ft = whenFalse.type;
    TypeNode *common = tt;
    // Common type of the branches: arithmetic pairs use arithmeticResult, and a pointer against a
    // null constant takes the pointer's decayed type. Two pointers take the true branch's decayed
    // type, and a void branch makes the whole expression void. Other pairs must be compatible and
    // keep the true branch's type.
    if (tt && ft) {
        if (isArithmeticKind(tt->kind) && isArithmeticKind(ft->kind))
            common = arithmeticResult(tt, ft);
        else if (isPointerOperand(whenTrue) && isNullConstant(whenFalse))
            // NOLINTNEXTLINE(bugprone-branch-clone): the null-pointer cases must be tried in this order
            common = decay(tt);
        else if (isPointerOperand(whenFalse) && isNullConstant(whenTrue))
            common = decay(ft);
        else if (isPointerOperand(whenTrue) && isPointerOperand(whenFalse))
            common = decay(tt);
        else if (tt->kind == TypeKind::Void || ft->kind == TypeKind::Void)
            common = basic(TypeKind::Void);
        else if (!typesCompatible(tt, ft)) {
            error("Incompatible types");
            return makeError();
        }
    }
    // A constant condition keeps only the chosen branch, converted to the common type unless that
    // is void, and drops the other branch's code.
    if (cond.isConstant()) {
        bool v = isFloatingKind(cond.kind()) ? cond.constant.d != 0.0 : cond.constant.u != 0;
        Operand chosen = v ? std::move(whenTrue) : std::move(whenFalse);
        if (common && common->kind != TypeKind::Void) convert(chosen, common, false);
        return chosen;
    }
    Operand result;
    result.type = common;
    result.form = OperandForm::Value;
    bool isDouble = isFloatingKind(cond.kind());
    emit_.load(cond);
    result.code.append(std::move(cond.code));
    // Layout: the condition, a jump to the false branch when zero, the true branch, an
    // unconditional jump to the end, then the false branch. Each jump target is patched once the
    // code it points to is in place.
    int32_t toFalse = result.code.emitJump(isDouble ? OP_JZD : OP_JZ);
    if (common && common->kind != TypeKind::Void) convert(whenTrue, common, false);
    emit_.load(whenTrue);
    result.code.append(std::move(whenTrue.code));
    int32_t toEnd = result.code.emitJump(OP_JUMP);
    result.code.patchJumpTo(toFalse, result.code.size());
    if (common && common->kind != TypeKind::Void) convert(whenFalse, common, false);
    emit_.load(whenFalse);
    result.code.append(std::move(whenFalse.code));
    result.code.patchJumpTo(toEnd, result.code.size());
    return result;
}

}  // namespace tessary
