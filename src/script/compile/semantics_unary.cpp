// Unary operators, address and indirection, assignment, increment and decrement.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

namespace tessary {

namespace {

// Arrays count as pointers for ! and for dereference; a null type is never a pointer.
bool isPointerType(const TypeNode *t) { return t && (t->kind == TypeKind::Pointer || t->kind == TypeKind::Array); }

// Maps a compound assignment token to the binary operator it applies; any other token, plain =
// included, gives 0.
int baseOperator(int op) {
    switch (op) {
    case TokAddAssign: return '+';
    case TokSubAssign: return '-';
    case TokMulAssign: return '*';
    case TokDivAssign: return '/';
    case TokModAssign: return '%';
    case TokShlAssign: return TokShiftLeft;
    case TokShrAssign: return TokShiftRight;
    case TokAndAssign: return '&';
    case TokOrAssign: return '|';
    case TokXorAssign: return '^';
    default: return 0;
    }
}

}  // namespace

Operand ScriptParser::unaryOp(int op, Operand operand) {
    if (operand.form == OperandForm::None) return makeError();
    TypeKind k = operand.kind();
    switch (op) {
    case '-':
    case '+': {
        if (!isArithmeticKind(k)) {
            error(op == '-' ? "Illegal operand" : "Illegal unary opertion");
            return makeError();
        }
        // Kinds below Int, and Enum, become Int; all other arithmetic kinds keep their type, so
        // UChar gives Int and Double stays Double.
        TypeNode *rt = k < TypeKind::Int ? basic(TypeKind::Int) : basic(k == TypeKind::Enum ? TypeKind::Int : k);
        if (operand.isConstant()) {
            Operand c = makeConstant(rt, operand.constant);
            // Constant integer negation wraps on uint32 bits: 5 becomes 0xFFFFFFFB, which is -5 as
            // an int32.
            if (op == '-') {
                if (isFloatingKind(k))
                    c.constant.d = -c.constant.d;
                else
                    c.constant.u = 0u - c.constant.u;
            }
            return c;
        }
        // Unary plus emits no instruction; it only loads the operand and changes its type.
        // Clearing symbol detaches the result from the variable it was read from.
        emit_.load(operand);
        if (op == '-') operand.code.emit(isFloatingKind(k) ? OP_NEG_D : OP_NEG_I);
        operand.type = rt;
        operand.symbol = nullptr;
        return operand;
    }
    case '~': {
        if (!isIntegerKind(k)) {
            error("Illegal operand");
            return makeError();
        }
        if (operand.isConstant()) {
            // Constant ~ gives UInt for unsigned kinds and Int for kinds below Int, and otherwise
            // keeps the kind. So ~0 on an Int is the Int 0xFFFFFFFF, that is, -1.
            TypeNode *rt = isUnsignedKind(k) ? basic(TypeKind::UInt) : basic(k < TypeKind::Int ? TypeKind::Int : k);
            Operand c = makeConstant(rt, operand.constant);
            c.constant.u = ~c.constant.u;
            return c;
        }
        // At run time the result is ULong for Long, ULong and LongLong, and UInt for every other
        // integer kind, signed ones included.
        TypeNode *rt = (k == TypeKind::Long || k == TypeKind::ULong || k == TypeKind::LongLong) ? basic(TypeKind::ULong)
                                                                                                : basic(TypeKind::UInt);
        emit_.load(operand);
        operand.code.emit(OP_COMPL);
        operand.type = rt;
        operand.symbol = nullptr;
        return operand;
    }
    case '!': {
        // Pointers, arrays and function values are valid operands of !, tested against a null
        // address.
        bool pointer = isPointerType(operand.type) || isFunctionKind(k);
        if (!isArithmeticKind(k) && !pointer) {
            error("Illegal operand");
            return makeError();
        }
        if (operand.isConstant()) {
            bool zero = isFloatingKind(k) ? operand.constant.d == 0.0
                        : pointer         ? operand.constant.p.address == 0
                                          : operand.constant.u == 0;
            // ! on a constant is 1 when the operand is zero and 0 otherwise, always as an Int.
            return makeIntConstant(zero ? 1 : 0);
        }
        emit_.load(operand);
        operand.code.emit(isFloatingKind(k) ? OP_LNOT_D : pointer ? OP_LNOT_P : OP_LNOT_I);
        operand.type = basic(TypeKind::Int);
        operand.symbol = nullptr;
        return operand;
    }
    default: error(" Invalid unary assignment"); return makeError();
    }
}

Operand ScriptParser::addressOf(Operand operand) {
    if (operand.form == OperandForm::None) return makeError();
    // Form Function and any operand of a function kind take this path, so & on a function needs no
    // lvalue.
    if (operand.form == OperandForm::Function || (operand.type && isFunctionKind(operand.type->kind))) {
        // The address of a function is the function value itself.
        Operand result = std::move(operand);
        TypeNode *fnType = result.type;
        emit_.load(result);
        // The pointer level is unsafe unless the preprocessor makes pointers safe by default;
        // object addresses below follow the same rule.
        result.type = context_.types.pointerTo(fnType, !context_.preprocessor.pointersSafeByDefault());
        return result;
    }
    if (!operand.isLvalue()) {
        error("Must have lvalue");
        return makeError();
    }
    // Register variables are rejected before any code is emitted.
    if (operand.symbol && operand.symbol->storageClass == StorageClass::Register) {
        error("Cannot apply & to a register variable");
        return makeError();
    }
    TypeNode *objectType = operand.type;
    // knownAddress is read before the move, so a compile-time address carries over into the
    // pointer value.
    std::optional<Value> known = operand.knownAddress;
    // Marks the address of a non-global variable whose type is neither pointer nor array; the
    // result carries this in addressOfLocal.
    bool local = operand.symbol && !isGlobalSymbol(operand.symbol) && objectType &&
                 objectType->kind != TypeKind::Pointer && objectType->kind != TypeKind::Array;
    emit_.address(operand);
    Operand result = std::move(operand);
    result.form = OperandForm::Value;
    result.symbol = nullptr;
    result.knownAddress = known;
    result.addressOfLocal = local;
    result.type = context_.types.pointerTo(objectType, !context_.preprocessor.pointersSafeByDefault());
    return result;
}

Operand ScriptParser::dereference(Operand operand) {
    if (operand.form == OperandForm::None) return makeError();
    TypeNode *t = operand.type;
    // Dereferencing a function value yields it unchanged, so *f and f compile the same.
    if (t && isFunctionKind(t->kind)) return operand;
    if (!isPointerType(t) || !t->next) {
        error("Must have pointer");
        return makeError();
    }
    TypeNode *target = t->next;
    std::optional<Value> known = operand.knownAddress;
    // A constant pointer's value becomes the known address of the object it points to.
    if (operand.isConstant()) known = operand.constant;
    // The pointer value is loaded here; form Indirect then makes later loads and stores go through
    // that address.
    emit_.load(operand);
    if (isFunctionKind(target->kind)) {
        // `*fp` designates the function the pointer holds: its value stays the function value.
        operand.type = target;
        return operand;
    }
    operand.form = OperandForm::Indirect;
    operand.type = target;
    operand.symbol = nullptr;
    operand.knownAddress = known;
    return operand;
}

bool ScriptParser::checkModifiable(Operand &target) {
    // A modifiable target must be an lvalue whose type is present, not read-only, not an array and
    // not a function.
    if (!target.isLvalue() || !target.type || isReadOnly(target.type) || target.type->kind == TypeKind::Array ||
        isFunctionKind(target.type->kind)) {
        error("Illegal assignment operation");
        return false;
    }
    return true;
}

Operand ScriptParser::assign(int op, Operand target, Operand value) {
    if (target.form == OperandForm::None || value.form == OperandForm::None) return makeError();
    if (!checkModifiable(target)) return makeError();
    if (!value.type || value.type->kind == TypeKind::Void) {
        error("Invalid assignment");
        return makeError();
    }
    Operand result;
    if (op == '=') {
        // Structs, unions and arrays must already have compatible types before convert runs.
        if (isAggregateKind(target.type->kind) && !typesCompatible(target.type, value.type)) {
            error("Illegal cast operation");
            return makeError();
        }
        if (!convert(value, target.type, false, true)) return makeError();
        emit_.store(target, value, result);
        return result;
    }
    // Compound assignment computes target op value through binary with the plain operator, so
    // binary's type rules and folding apply, and then converts back. For an int x, x += 1.5 is
    // computed as Double and converted to int before the store.
    int base = baseOperator(op);
    if (target.form == OperandForm::Variable) {
        // A variable target is read again through variableOperand, so target itself stays intact
        // for the store.
        Operand current = variableOperand(target.symbol);
        Operand combined = binary(base, std::move(current), std::move(value));
        if (combined.form == OperandForm::None) return makeError();
        if (!convert(combined, target.type, false, true)) return makeError();
        emit_.store(target, combined, result);
        return result;
    }
    // Indirect target: its address is computed once and kept below the old value.
    TypeNode *targetType = target.type;
    // For an indirect target the address code is emitted once, so an address expression with side
    // effects runs once.
    emit_.address(target);
    Operand current;
    current.form = OperandForm::Indirect;
    current.type = targetType;
    Operand combined = binary(base, std::move(current), std::move(value));
    if (combined.form == OperandForm::None) return makeError();
    if (!convert(combined, targetType, false, true)) return makeError();
    emit_.load(combined);
    result.type = targetType;
    result.form = OperandForm::Value;
    result.code.append(std::move(target.code));
    // OP_DUP 1 copies the address. Because current has no code of its own, the old value is read
    // through that copy, and the store opcode uses the address left below it.
    result.code.emit(OP_DUP, 1);
    result.code.append(std::move(combined.code));
    result.code.emit(emit_.storeIndirectOpcode(targetType));
    return result;
}

Operand ScriptParser::incDec(Operand target, bool increment, bool prefix) {
    if (target.form == OperandForm::None) return makeError();
    if (!target.isLvalue()) {
        error("Cannot apply inc\\dec");
        return makeError();
    }
    TypeNode *t = target.type;
    // Read-only is checked before the kind, so the message names the variable when there is one.
    if (isReadOnly(t)) {
        std::string name = target.symbol ? target.symbol->name : std::string();
        error((increment ? "increment of read-only variable " : "decrement of read-only variable ") + name);
        return makeError();
    }
    if (!t || !(isArithmeticKind(t->kind) || t->kind == TypeKind::Pointer)) {
        error("Cannot apply inc\\dec");
        return makeError();
    }
    Instruction step;
    // Arrays are excluded above, so only Pointer reaches this branch. It steps by the element
    // size, such as 4 for an element of size 4, and refuses a zero size. Floating kinds step by
    // 1.0 and integer kinds by 1.
    if (t->kind == TypeKind::Pointer) {
        uint32_t size = typeSize(t->next);
        if (size == 0) {
            error("Illegal pointer operation");
            return makeError();
        }
        step.op = increment ? OP_ADDK_P : OP_SUBK_P;
        step.k.u = size;
    } else if (isFloatingKind(t->kind)) {
        step.op = increment ? OP_ADDK_D : OP_SUBK_D;
        step.k.d = 1.0;
    } else {
        step.op = increment ? OP_ADDK_I : OP_SUBK_I;
        step.k.u = 1;
    }
    step.line = CodeBlock::currentLine();
    Operand result;
    result.type = t;
    result.form = OperandForm::Value;
    CodeBlock &c = result.code;
    if (target.form == OperandForm::Variable) {
        bool global = isGlobalSymbol(target.symbol);
        int32_t cell = target.symbol->storage;
        // A variable target loads its cell with the global or local opcode. For postfix, a bump
        // and a second load follow, so the first copy stays behind as the expression's value after
        // the store and OP_BUMP -1.
        c.emit(emit_.loadOpcode(t, global), cell);
        if (!prefix) {
            c.emit(OP_BUMP, 1);
            c.emit(emit_.loadOpcode(t, global), cell);
        }
        c.emit(step.op).k = step.k;
        c.emit(emit_.storeOpcode(t, global), cell);
        if (!prefix) c.emit(OP_BUMP, -1);
        return result;
    }
    emit_.address(target);
    c.append(std::move(target.code));
    // The address is evaluated once and duplicated, so the load and the store use the same
    // address.
    c.emit(OP_DUP, 1);
    c.emit(emit_.loadIndirectOpcode(t));
    if (!prefix) {
        // [address, old] -> [old, address, old + 1] -> store -> [old]
        c.emit(OP_SWAP);
        c.emit(OP_DUP, 1);
        c.emit(emit_.loadIndirectOpcode(t));
    }
    c.emit(step.op).k = step.k;
    c.emit(emit_.storeIndirectOpcode(t));
    if (!prefix) c.emit(OP_BUMP, -1);
    return result;
}

}  // namespace tessary
