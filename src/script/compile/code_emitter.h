#pragma once
// Instruction selection for operands once their types are known: the loads, stores and addresses of
// variables and of objects reached through an address, by kind and segment.

#include "script/compile/operand.h"
#include "script/compile/symbol_table.h"
#include "script/vm/script_value.h"

#include <cstdint>

namespace tessary {

// The instruction families of arithmetic: signed and unsigned 32-bit integers, and double.
enum class OperationFamily { Signed, Unsigned, Double };
OperationFamily familyOf(TypeKind kind);

// File-scope objects, statics and objects at a fixed address live in GlobalCells; the rest in the frame.
bool isGlobalSymbol(const Symbol *s);
// A function's value: the address of its descriptor cell, with the cell as bounds.
Value functionValue(const Symbol *s);

class CodeEmitter {
public:
    uint16_t loadOpcode(const TypeNode *t, bool global) const;
    uint16_t storeOpcode(const TypeNode *t, bool global) const;
    uint16_t loadIndirectOpcode(const TypeNode *t) const;
    uint16_t storeIndirectOpcode(const TypeNode *t) const;
    // The operation of a binary operator token (+, <<, ...) or comparison token in a family.
    uint16_t arithmeticOpcode(int op, OperationFamily family) const;
    uint16_t compareOpcode(int op, OperationFamily family) const;
    uint16_t pointerCompareOpcode(int op) const;

    // Appends the code that leaves the operand's value in top (an aggregate's value is its address).
    void load(Operand &op) const;
    // Turns a variable into the code that leaves its address in top; false when it has none.
    bool address(Operand &op) const;
    // Stores `value`, already converted to the target's type, into `target`; the code goes to `result`,
    // which leaves the stored value in top.
    void store(Operand &target, Operand &value, Operand &result) const;
};

}  // namespace tessary
