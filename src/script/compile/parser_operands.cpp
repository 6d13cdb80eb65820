// Operands the parser makes: constants, errors, variables and string literals.
#include "script/compile/parser.h"

#include <cstring>

namespace tessary {

Operand ScriptParser::makeConstant(TypeNode *type, const Value &v) {
    Operand op;
    op.form = OperandForm::Constant;
    op.type = type;
    op.constant = v;
    return op;
}

Operand ScriptParser::makeIntConstant(int32_t v, TypeKind kind) { return makeConstant(basic(kind), intValue(v)); }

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

bool ScriptParser::isNullConstant(const Operand &op) const {
    return op.form == OperandForm::Constant && op.type && isIntegerKind(op.type->kind) && op.constant.i == 0;
}

uint32_t ScriptParser::allocateString(const std::string &bytes, bool intern) {
    uint32_t size = uint32_t(bytes.size() + 1);
    if (intern) {
        auto found = context_.internedStrings.find(bytes);
        if (found != context_.internedStrings.end()) return found->second;
        uint32_t address = context_.items.allocate(size, MemoryItemTable::kPermanent, "string", line());
        if (address) {
            std::memcpy(context_.memory.raw(address), bytes.data(), bytes.size());
            context_.internedStrings.emplace(bytes, address);
        }
        return address;
    }
    uint8_t tag = function_ ? MemoryItemTable::kCodeOwned : MemoryItemTable::kUnitTemporary;
    uint32_t address = context_.items.allocate(size, tag, "string", line());
    if (address) {
        std::memcpy(context_.memory.raw(address), bytes.data(), bytes.size());
        frame_.ownedItems.push_back(address);
    }
    return address;
}

}  // namespace tessary
