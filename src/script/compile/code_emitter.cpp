/*
 * Picks the VM instructions for operands once their types are known. Loads and stores are found as
 * an offset from each segment's first opcode, using a per-kind index; arithmetic and comparisons
 * are found by operator token and family. load, address and store turn an operand's form into code
 * that leaves a value or an address in top, changing the form to Value or Indirect as they go.
 */
#include "script/compile/code_emitter.h"

#include "script/compile/token.h"
#include "script/vm/global_cells.h"

namespace tessary {

namespace {

// Offset of a kind's load or store within the opcode group of one segment.
int loadIndex(const TypeNode *t) {
    // The nine load slots run char, uchar, short, ushort, 32-bit int, float, double, safe pointer,
    // unsafe pointer; aggregates load as a safe pointer, and a missing type counts as int.
    switch (t ? t->kind : TypeKind::Int) {
    case TypeKind::Char: return 0;
    case TypeKind::UChar: return 1;
    case TypeKind::Short: return 2;
    case TypeKind::UShort: return 3;
    case TypeKind::Float: return 5;
    case TypeKind::Double: return 6;
    case TypeKind::Pointer: return (t->flags & kTypeUnsafe) ? 8 : 7;
    case TypeKind::Array:
    case TypeKind::Struct:
    case TypeKind::Union: return 7;
    default: return 4;
    }
}

int storeIndex(const TypeNode *t) {
    // Stores need only the width: 8, 16 and 32 bits, float, double, then safe pointer; an unsafe
    // pointer shares the 32-bit slot here.
    switch (t ? t->kind : TypeKind::Int) {
    case TypeKind::Char:
    case TypeKind::UChar: return 0;
    case TypeKind::Short:
    case TypeKind::UShort: return 1;
    case TypeKind::Float: return 3;
    case TypeKind::Double: return 4;
    case TypeKind::Pointer: return (t->flags & kTypeUnsafe) ? 2 : 5;
    case TypeKind::Array:
    case TypeKind::Struct:
    case TypeKind::Union: return 5;
    default: return 2;
    }
}

}  // namespace

OperationFamily familyOf(TypeKind k) {
    // Every kind other than the floating ones and UInt or ULong, char and enum included, takes the
    // signed instructions.
    if (isFloatingKind(k)) return OperationFamily::Double;
    if (k == TypeKind::UInt || k == TypeKind::ULong) return OperationFamily::Unsigned;
    return OperationFamily::Signed;
}

bool isGlobalSymbol(const Symbol *s) {
    return s->level <= 1 || s->storageClass == StorageClass::Static || s->atAddress;
}

uint16_t CodeEmitter::loadOpcode(const TypeNode *t, bool global) const {
    // Needs each segment's loads declared consecutively in loadIndex order; a global double
    // becomes OP_LDG_I8 + 6.
    return uint16_t((global ? OP_LDG_I8 : OP_LDL_I8) + loadIndex(t));
}

uint16_t CodeEmitter::storeOpcode(const TypeNode *t, bool global) const {
    return uint16_t((global ? OP_STG_8 : OP_STL_8) + storeIndex(t));
}

uint16_t CodeEmitter::loadIndirectOpcode(const TypeNode *t) const {
    static const uint16_t ops[] = {OP_LDI_I8,  OP_LDI_U8,  OP_LDI_I16, OP_LDI_U16, OP_LDI_32,
                                   OP_LDI_F32, OP_LDI_F64, OP_LDI_SP,  OP_LDI_UP};
    // The table follows loadIndex order, so its nine entries cover every index that function
    // returns.
    return ops[loadIndex(t)];
}

uint16_t CodeEmitter::storeIndirectOpcode(const TypeNode *t) const {
    static const uint16_t ops[] = {OP_STI_8, OP_STI_16, OP_STI_32, OP_STI_F32, OP_STI_F64, OP_STI_SP};
    // An unsafe pointer is checked first because storeIndex gives it the 32-bit slot, while an
    // indirect store needs OP_STI_UP.
    if (t && t->kind == TypeKind::Pointer && (t->flags & kTypeUnsafe)) return OP_STI_UP;
    return ops[storeIndex(t)];
}

Value functionValue(const Symbol *s) {
    // A function without storage gets address 0 and empty bounds; otherwise the bounds span 16
    // bytes from its cell.
    uint32_t address = s->storage >= 0 ? GlobalCells::addressOf(s->storage) : 0;
    return pointerValue(address, address, address ? address + 16 : 0);
}

uint16_t CodeEmitter::arithmeticOpcode(int op, OperationFamily f) const {
    uint16_t code = OP_NOP;
    const bool u = f == OperationFamily::Unsigned;
    switch (op) {
    case '+': code = f == OperationFamily::Double ? OP_ADD_D : OP_ADD_I; break;
    case '-': code = f == OperationFamily::Double ? OP_SUB_D : OP_SUB_I; break;
    case '*': code = f == OperationFamily::Double ? OP_MUL_D : OP_MUL_I; break;
    case '/': code = f == OperationFamily::Double ? OP_DIV_D : u ? OP_DIV_U : OP_DIV_I; break;
    case '%': code = u ? OP_MOD_U : OP_MOD_I; break;
    case '&': code = OP_AND; break;
    case '|': code = OP_OR; break;
    case '^': code = OP_XOR; break;
    case TokShiftLeft: code = OP_SHL; break;
    case TokShiftRight: code = u ? OP_SHR_U : OP_SHR_I; break;
    }
    return code;
}

uint16_t CodeEmitter::compareOpcode(int op, OperationFamily f) const {
    struct Row {
        uint16_t s, u, d;
    };
    Row row{};
    switch (op) {
    case '<': row = {OP_LT_I, OP_LT_U, OP_LT_D}; break;
    case TokLessEqual: row = {OP_LE_I, OP_LE_U, OP_LE_D}; break;
    case '>': row = {OP_GT_I, OP_GT_U, OP_GT_D}; break;
    case TokGreaterEqual: row = {OP_GE_I, OP_GE_U, OP_GE_D}; break;
    // Equality has no unsigned form, since equal bits mean equal values either way; the default
    // row serves != and any other token.
    case TokEqual: row = {OP_EQ_I, OP_EQ_I, OP_EQ_D}; break;
    default: row = {OP_NE_I, OP_NE_I, OP_NE_D}; break;
    }
    return f == OperationFamily::Double ? row.d : f == OperationFamily::Unsigned ? row.u : row.s;
}

uint16_t CodeEmitter::pointerCompareOpcode(int op) const {
    switch (op) {
    case '<': return OP_LT_P;
    case TokLessEqual: return OP_LE_P;
    case '>': return OP_GT_P;
    case TokGreaterEqual: return OP_GE_P;
    case TokEqual: return OP_EQ_P;
    default: return OP_NE_P;
    }
}

void CodeEmitter::load(Operand &op) const {
    // A scalar read from memory has no compile-time value, whatever its address.
    if ((op.form == OperandForm::Variable || op.form == OperandForm::Indirect) &&
        !(op.type && isAggregateKind(op.type->kind)))
        op.knownAddress.reset();
    switch (op.form) {
    case OperandForm::None: op.code.emitConstant(Value{}); break;
    case OperandForm::Constant:
    case OperandForm::Function: op.code.emitConstant(op.constant); break;
    case OperandForm::Variable: op.code.emit(loadOpcode(op.type, isGlobalSymbol(op.symbol)), op.symbol->storage); break;
    case OperandForm::Indirect:
        // An aggregate reached through an address already has its address as its value, so nothing
        // is emitted.
        if (!op.type || !isAggregateKind(op.type->kind)) op.code.emit(loadIndirectOpcode(op.type));
        break;
    case OperandForm::Value: return;
    }
    op.form = OperandForm::Value;
}

bool CodeEmitter::address(Operand &op) const {
    if (op.form == OperandForm::Indirect) return true;
    if (op.form != OperandForm::Variable) return false;
    bool global = isGlobalSymbol(op.symbol);
    // An aggregate variable's cell holds a pointer to it, so its address is that pointer loaded; a
    // scalar's address takes its own size as bounds.
    if (op.type && isAggregateKind(op.type->kind))
        op.code.emit(global ? OP_LDG_SP : OP_LDL_SP, op.symbol->storage);
    else
        op.code.emit(global ? OP_ADDRG : OP_ADDRL, op.symbol->storage, int32_t(typeSize(op.type)));
    op.form = OperandForm::Indirect;
    return true;
}

void CodeEmitter::store(Operand &target, Operand &value, Operand &result) const {
    // `value` is already converted to the target's type and holds its code.
    result.type = target.type;
    result.form = OperandForm::Value;
    // A scalar variable is stored directly with no address computed; every other target is stored
    // through an address.
    if (target.form == OperandForm::Variable && !isAggregateKind(target.type->kind)) {
        load(value);
        result.code.append(std::move(value.code));
        result.code.emit(storeOpcode(target.type, isGlobalSymbol(target.symbol)), target.symbol->storage);
        return;
    }
    // The target's address code is emitted before the value's.
    address(target);
    result.code.append(std::move(target.code));
    result.code.emit(OP_BUMP, 1);
    load(value);
    result.code.append(std::move(value.code));
    if (isAggregateKind(target.type->kind))
        result.code.emit(OP_COPYSTRUCT, int32_t(typeSize(target.type)));
    else
        result.code.emit(storeIndirectOpcode(target.type));
}

}  // namespace tessary
