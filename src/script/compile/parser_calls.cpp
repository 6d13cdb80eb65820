// Function calls: argument checks, pushes from last to first, and the call instruction.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

namespace tessary {

// Called once the opening parenthesis is consumed. It first gathers every argument as an
// assignment expression, then checks the callee and the arguments. The result is one Value operand
// whose code loads the callee, reserves the slots, pushes the arguments and makes the call.
Operand ScriptParser::callExpression(Operand callee, const std::string &calleeName) {
    int callLine = line();
    std::vector<Operand> args;
    if (!accept(')')) {
        do {
            args.push_back(assignment());
        } while (accept(','));
        expect(')', " )");
    }
    // The arguments are parsed before this check, so the tokens up to ')' are consumed even when
    // the callee already failed.
    if (callee.form == OperandForm::None) return makeError();

    // The callee: a function, or a pointer to one.
    TypeNode *fnType = callee.type;
    // A call through a pointer to a function checks against the pointed-to function type, so
    // `p(x)` and `f(x)` take the same path.
    if (fnType && fnType->kind == TypeKind::Pointer && fnType->next && isFunctionKind(fnType->next->kind))
        fnType = fnType->next;
    std::string name = callee.symbol ? callee.symbol->name : calleeName;
    if (!fnType || !isFunctionKind(fnType->kind) || !fnType->function) {
        errorAt(callLine, "Incorrect function usage: " + name);
        return makeError();
    }
    const FunctionInfo &fi = *fnType->function;
    ScriptFunction *target = nullptr;
    // Only a direct call of a named function resolves a target. Calls through pointers leave it
    // null and end in OP_CALL with -1 below.
    if (callee.form == OperandForm::Function && callee.symbol) target = context_.vm.function(callee.symbol->functionId);
    bool isBuiltin = target && target->builtin;
    if (isBuiltin && !target->native) {
        errorAt(callLine, "No link to builtin function");
        return makeError();
    }

    for (size_t i = 0; i < args.size(); ++i)
        if (args[i].type && args[i].type->kind == TypeKind::Void) {
            errorAt(callLine, "Illegal void parameter no [" + std::to_string(i + 1) + "]");
            return makeError();
        }
    if (fi.voidList && !args.empty()) {
        errorAt(callLine, "Illegal parameter no. [1]");
        return makeError();
    }
    // Every declared parameter needs an argument, and extra arguments are accepted only by a
    // variadic function. For example, two parameters, variadic, with three arguments passes;
    // without the ellipsis it fails.
    if (args.size() < fi.params.size() || (!fi.variadic && args.size() > fi.params.size())) {
        errorAt(callLine, "Wrong number of arguments for " + name);
        return makeError();
    }
    for (auto &a : args)
        if (a.form == OperandForm::None) return makeError();

    TypeNode *returnType = fnType->next ? fnType->next : basic(TypeKind::Int);
    bool returnsStruct = returnType->kind == TypeKind::Struct || returnType->kind == TypeKind::Union;
    // The slot count is one per argument, plus one hidden slot for the return area when the result
    // is a struct or union. For example, two arguments returning a struct gives 3.
    int32_t pushed = int32_t(args.size()) + (returnsStruct ? 1 : 0);

    Operand result;
    result.form = OperandForm::Value;
    result.type = returnType;
    CodeBlock &c = result.code;
    // The callee is loaded ahead of the reserve and all argument code.
    emit_.load(callee);
    c.append(std::move(callee.code));
    c.emit(OP_BUMP, 1);
    c.emit(OP_RESERVE, pushed);

    // Arguments are evaluated from last to first, each in the same top slot.
    for (size_t n = args.size(); n-- > 0;) {
        Operand &arg = args[n];
        // Arguments past the declared parameters have no parameter type and are matched to the
        // ellipsis.
        TypeNode *paramType = n < fi.params.size() ? fi.params[n] : nullptr;
        TypeKind ak = arg.kind();
        if (!paramType) {
            if (ak == TypeKind::Struct || ak == TypeKind::Union) {
                errorAt(callLine, "passing a struct/union to variadic function `" + name + "'");
                return makeError();
            }
            // Arguments matching the ellipsis keep their promoted type: narrow integers are ints, floats doubles.
            if (ak == TypeKind::Array)
                paramType = decay(arg.type);
            else if (isFunctionKind(ak))
                paramType = context_.types.pointerTo(arg.type, false);
            else if (ak == TypeKind::Float)
                paramType = basic(TypeKind::Double);
        }
        if (paramType && (paramType->kind == TypeKind::Struct || paramType->kind == TypeKind::Union)) {
            if (!typesCompatible(arg.type, paramType)) {
                errorAt(callLine, "Illegal cast operation");
                return makeError();
            }
            // A structure is passed as a pointer to a copy the callee may change.
            Symbol *copy = makeTemporary(paramType, c);
            c.emit(isGlobalSymbol(copy) ? OP_LDG_SP : OP_LDL_SP, copy->storage);
            c.emit(OP_BUMP, 1);
            emit_.load(arg);
            c.append(std::move(arg.code));
            // The argument's bytes, typeSize of the parameter type, are copied into the temporary,
            // and the temporary's address is what gets pushed.
            c.emit(OP_COPYSTRUCT, int32_t(typeSize(paramType)));
            c.emit(OP_PUSHARG);
            continue;
        }
        // Declared parameters get a non-explicit conversion, and a failed conversion abandons the
        // whole call. Ellipsis arguments of other kinds are pushed as they are.
        if (paramType && !convert(arg, paramType, false)) return makeError();
        emit_.load(arg);
        c.append(std::move(arg.code));
        // Float parameters use their own push opcode. A float passed through the ellipsis was
        // widened to double above, so it takes the plain push.
        c.emit(paramType && paramType->kind == TypeKind::Float ? OP_PUSHARGF : OP_PUSHARG);
    }
    // The return area for a struct or union result is pushed after the first argument, so it is
    // the last push.
    if (returnsStruct) {
        Symbol *area = makeTemporary(returnType, c);
        c.emit(isGlobalSymbol(area) ? OP_LDG_SP : OP_LDL_SP, area->storage);
        c.emit(OP_PUSHARG);
    }
    // The slot count, including any return area, goes in as a constant just before the call
    // instruction.
    c.emitConstant(intValue(pushed));
    // Builtins get OP_CALLB with a flag telling whether a value comes back. Other direct calls
    // carry the function id, and indirect calls carry -1.
    if (isBuiltin)
        c.emit(OP_CALLB, callee.symbol->functionId, returnType->kind != TypeKind::Void);
    else if (target)
        c.emit(OP_CALL, callee.symbol->functionId);
    else
        c.emit(OP_CALL, -1);
    return result;
}

}  // namespace tessary
