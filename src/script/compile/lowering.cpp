// Turning operands into instructions: loads, stores and addresses by type and segment.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

#include <cstring>

namespace tessary {

namespace {

// Offset of a kind's load or store within the opcode group of one segment.
int loadIndex(const TypeNode *t) {
    // A null type counts as int. Index 4 is the 32-bit load used for int and all unlisted kinds.
    // Arrays, structs, unions and safe pointers share 7, and unsafe pointers use 8. For example,
    // unsigned char gives 1, so its global load is OP_LDG_I8 + 1.
    switch (t ? t->kind : TypeKind::Int) {
    case TypeKind::Char:
        return 0;
    case TypeKind::UChar:
        return 1;
    case TypeKind::Short:
        return 2;
    case TypeKind::UShort:
        return 3;
    case TypeKind::Float:
        return 5;
    case TypeKind::Double:
        return 6;
    case TypeKind::Pointer:
        return (t->flags & kTypeUnsafe) ? 8 : 7;
    case TypeKind::Array:
    case TypeKind::Struct:
    case TypeKind::Union:
        return 7;
    default:
        return 4;
    }
}

// Stores are grouped by width, so signed and unsigned kinds share a slot. Unsafe pointers store
// through the 32-bit slot 2, while safe pointers and aggregates use 5.
int storeIndex(const TypeNode *t) {
    switch (t ? t->kind : TypeKind::Int) {
    case TypeKind::Char:
    case TypeKind::UChar:
        return 0;
    case TypeKind::Short:
    case TypeKind::UShort:
        return 1;
    case TypeKind::Float:
        return 3;
    case TypeKind::Double:
        return 4;
    case TypeKind::Pointer:
        return (t->flags & kTypeUnsafe) ? 2 : 5;
    case TypeKind::Array:
    case TypeKind::Struct:
    case TypeKind::Union:
        return 5;
    default:
        return 2;
    }
}

} // namespace

// Level 1 or below is file scope, since parseUnit starts at level 1. Statics and at-address
// symbols also live in global cells.
bool ScriptParser::isGlobalSymbol(const Symbol *s) const {
    return s->level <= 1 || s->storageClass == StorageClass::Static || s->atAddress;
}

uint16_t ScriptParser::loadOpcode(TypeNode *t, bool global) const {
    // The arithmetic assumes each segment's load opcodes run consecutively from OP_LDG_I8 or
    // OP_LDL_I8, in loadIndex order.
    return uint16_t((global ? OP_LDG_I8 : OP_LDL_I8) + loadIndex(t));
}

uint16_t ScriptParser::storeOpcode(TypeNode *t, bool global) const {
    return uint16_t((global ? OP_STG_8 : OP_STL_8) + storeIndex(t));
}

uint16_t ScriptParser::loadIndirectOpcode(TypeNode *t) const {
    static const uint16_t ops[] = {OP_LDI_I8, OP_LDI_U8, OP_LDI_I16, OP_LDI_U16, OP_LDI_32,
                                   OP_LDI_F32, OP_LDI_F64, OP_LDI_SP, OP_LDI_UP};
    // The array is ordered by loadIndex's results 0 to 8.
    return ops[loadIndex(t)];
}

uint16_t ScriptParser::storeIndirectOpcode(TypeNode *t) const {
    static const uint16_t ops[] = {OP_STI_8, OP_STI_16, OP_STI_32, OP_STI_F32, OP_STI_F64, OP_STI_SP};
    // Checked first because storeIndex gives unsafe pointers slot 2, which in this table is the
    // 32-bit store.
    if (t && t->kind == TypeKind::Pointer && (t->flags & kTypeUnsafe))
        return OP_STI_UP;
    return ops[storeIndex(t)];
}

Value ScriptParser::functionValue(const Symbol *s) const {
    // Without a cell (storage < 0) the address is 0 and the last argument is 0 too; otherwise the
    // last argument is the address plus 16.
    uint32_t address = s->storage >= 0 ? GlobalCells::addressOf(s->storage) : 0;
    return pointerValue(address, address, address ? address + 16 : 0);
}

Operand ScriptParser::makeConstant(TypeNode *type, const Value &v) {
    Operand op;
    op.form = OperandForm::Constant;
    op.type = type;
    op.constant = v;
    return op;
}

Operand ScriptParser::makeIntConstant(int32_t v, TypeKind kind) { return makeConstant(basic(kind), intValue(v)); }

// The error operand still has int type, so callers can go on without checking for a null type.
Operand ScriptParser::makeError() {
    Operand op;
    op.form = OperandForm::None;
    op.type = basic(TypeKind::Int);
    return op;
}

Operand ScriptParser::variableOperand(Symbol *s) {
    Operand op;
    op.symbol = s;
    op.type = s->type;
    if (!s->hasStorage) {
        // Declared, but its storage waits for the end of its own initialiser.
        error("Illegal use of reference variable: " + s->name);
        return makeError();
    }
    bool global = isGlobalSymbol(s);
    bool aggregate = s->type && isAggregateKind(s->type->kind);
    if (s->atAddress && !aggregate) {
        // The cell holds the object's address: every access goes through it.
        op.form = OperandForm::Indirect;
        // The cell's content is loaded as an address, so the operand is Indirect with that address
        // in top.
        op.code.emit(global ? OP_LDG_AT : OP_LDL_AT, s->storage);
        return op;
    }
    op.form = OperandForm::Variable;
    // For an lvalue the known address is the object's; a file-scope aggregate's value is that address too.
    if (global && !s->atAddress && s->storage >= 0) {
        if (aggregate) {
            op.knownAddress = context_.globals[s->storage];
        } else {
            uint32_t a = GlobalCells::addressOf(s->storage);
            op.knownAddress = pointerValue(a, a, a + typeSize(s->type));
        }
    }
    return op;
}

void ScriptParser::rvalue(Operand &op) {
    // A scalar read from memory has no compile-time value, whatever its address.
    if ((op.form == OperandForm::Variable || op.form == OperandForm::Indirect) &&
        !(op.type && isAggregateKind(op.type->kind)))
        op.knownAddress.reset();
    // After this switch, every form except Value has had its value-producing code emitted, and the
    // operand becomes a Value.
    switch (op.form) {
    case OperandForm::None:
        // After an error, a default value is pushed so the code around it still sees one value.
        op.code.emitConstant(Value{});
        break;
    case OperandForm::Constant:
        op.code.emitConstant(op.constant);
        break;
    case OperandForm::Function:
        op.code.emitConstant(op.constant);
        break;
    case OperandForm::Variable:
        op.code.emit(loadOpcode(op.type, isGlobalSymbol(op.symbol)), op.symbol->storage);
        break;
    case OperandForm::Indirect:
        // An aggregate reached indirectly keeps its address in top as its value.
        if (!op.type || !isAggregateKind(op.type->kind))
            op.code.emit(loadIndirectOpcode(op.type));
        break;
    case OperandForm::Value:
        return;
    }
    op.form = OperandForm::Value;
}

bool ScriptParser::address(Operand &op) {
    // An Indirect operand already leaves its address in top, so no code is added.
    if (op.form == OperandForm::Indirect)
        return true;
    if (op.form != OperandForm::Variable)
        return false;
    bool global = isGlobalSymbol(op.symbol);
    // An aggregate's cell is loaded to get its address; a scalar's address is made with ADDRG or
    // ADDRL, given the cell and the object's size.
    if (op.type && isAggregateKind(op.type->kind))
        op.code.emit(global ? OP_LDG_SP : OP_LDL_SP, op.symbol->storage);
    else
        op.code.emit(global ? OP_ADDRG : OP_ADDRL, op.symbol->storage, int32_t(typeSize(op.type)));
    op.form = OperandForm::Indirect;
    return true;
}

void ScriptParser::storeToOperand(Operand &target, Operand &value, Operand &result) {
    // `value` is already converted to the target's type and holds its code.
    result.type = target.type;
    result.form = OperandForm::Value;
    // A scalar variable needs no address: the value code is followed by a direct store to its
    // cell.
    if (target.form == OperandForm::Variable && !isAggregateKind(target.type->kind)) {
        rvalue(value);
        result.code.append(std::move(value.code));
        result.code.emit(storeOpcode(target.type, isGlobalSymbol(target.symbol)), target.symbol->storage);
        return;
    }
    // Otherwise the address code comes before the value code, and the store or struct copy comes
    // last.
    address(target);
    result.code.append(std::move(target.code));
    result.code.emit(OP_BUMP, 1);
    rvalue(value);
    result.code.append(std::move(value.code));
    if (isAggregateKind(target.type->kind))
        result.code.emit(OP_COPYSTRUCT, int32_t(typeSize(target.type)));
    else
        result.code.emit(storeIndirectOpcode(target.type));
}

bool ScriptParser::isNullConstant(const Operand &op) const {
    // Only an integer-typed constant 0 counts; a floating 0 or a variable holding 0 does not.
    return op.form == OperandForm::Constant && op.type && isIntegerKind(op.type->kind) && op.constant.i == 0;
}

uint32_t ScriptParser::allocateString(const std::string &bytes, bool intern) {
    // The size includes one byte beyond the text, but the copy below writes only the text's bytes.
    uint32_t size = uint32_t(bytes.size() + 1);
    if (intern) {
        // Interned strings are shared by content: the same bytes return the same address, and they
        // are never added to the frame's owned items.
        auto found = context_.internedStrings.find(bytes);
        if (found != context_.internedStrings.end())
            return found->second;
        uint32_t address = context_.items.allocate(size, MemoryItemTable::kPermanent, "string", line());
        // A failed allocation returns 0 without caching it, so a later request tries again.
        if (address) {
            std::memcpy(context_.memory.raw(address), bytes.data(), bytes.size());
            context_.internedStrings.emplace(bytes, address);
        }
        return address;
    }
    // Inside a function the string is tagged as owned by code, at top level as temporary to the
    // unit; either way frame_.ownedItems records it, and parseUnit hands that list to the unit's
    // code.
    uint8_t tag = function_ ? MemoryItemTable::kCodeOwned : MemoryItemTable::kUnitTemporary;
    uint32_t address = context_.items.allocate(size, tag, "string", line());
    if (address) {
        std::memcpy(context_.memory.raw(address), bytes.data(), bytes.size());
        frame_.ownedItems.push_back(address);
    }
    return address;
}

} // namespace tessary
