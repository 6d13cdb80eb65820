#pragma once
// The parser's description of an expression being compiled.

#include "script/compile/script_type.h"
#include "script/compile/symbol_table.h"
#include "script/vm/code_block.h"
#include "script/vm/script_value.h"

#include <optional>

namespace tessary {

enum class OperandForm : uint8_t {
    None,      // an error: a usable type but no code
    Constant,  // compile-time value, no code yet
    Variable,  // a named object in its cell, no code yet
    Indirect,  // code leaves the object's address in top
    Value,     // code leaves the value in top
    Function,  // a function designator, no code yet
};

struct Operand {
    OperandForm form = OperandForm::None;
    TypeNode *type = nullptr;
    CodeBlock code;
    Value constant{};
    Symbol *symbol = nullptr;
    bool isString = false;
    uint32_t stringLength = 0;
    // A compile-time address (file-scope objects and strings), for static initialisers.
    std::optional<Value> knownAddress;
    // `&x` of a local scalar: returning it leaves a dangling pointer.
    bool addressOfLocal = false;

    bool isConstant() const { return form == OperandForm::Constant; }
    bool isLvalue() const { return form == OperandForm::Variable || form == OperandForm::Indirect; }
    TypeKind kind() const { return type ? type->kind : TypeKind::Int; }
};

}  // namespace tessary
