// Function declarations and definitions: symbols, parameters, bodies and their final checks.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"
#include "script/vm/peephole.h"

#include <algorithm>
#include <cstring>

namespace tessary {

// Only file scope (level 1) is searched. A known function gets a fresh copy of the new type. A
// builtin may be redeclared but never defined. Once a function has a body, its kind stays
// DefinedFunction, so a later prototype cannot demote it. A new function takes a global cell,
// whose descriptor points at a newly added ScriptFunction; a negative cell is a declaration error.
Symbol *ScriptParser::declareFunction(const std::string &name, TypeNode *type, int declLine, bool defining) {
    Symbol *existing = context_.symbols.lookupAtLevel(kOrdinaryNamespace, name, 1);
    if (existing && existing->functionId >= 0) {
        ScriptFunction *f = context_.vm.function(existing->functionId);
        TypeNode *oldType = existing->type;
        Symbol *sym = existing;
        // Only symbols older than unitSymbolMark_ get an undo entry, which restores the type they
        // had before this redeclaration.
        if (existing->sequence < unitSymbolMark_) context_.undoLog.push_back([sym, oldType]() { sym->type = oldType; });
        if (f && f->builtin) {
            if (defining) {
                errorAt(declLine, "Illegal redefinition of builtin function " + name);
                return nullptr;
            }
            if (oldType && oldType->function) warningAt(declLine, "2nd prototype for builtin -> " + name);
            TypeNode *t = context_.types.copy(type);
            t->kind = TypeKind::BuiltinFunction;
            existing->type = t;
            return existing;
        }
        bool hadBody = oldType && oldType->kind == TypeKind::DefinedFunction;
        if (defining && hadBody) warningAt(declLine, "Function Re-definition of " + name);
        TypeNode *t = context_.types.copy(type);
        // A repeated definition only warns; the copied type is still installed as DefinedFunction.
        t->kind = (defining || hadBody) ? TypeKind::DefinedFunction : TypeKind::DeclaredFunction;
        existing->type = t;
        return existing;
    }
    int32_t cell = context_.globals.take();
    if (cell < 0) {
        errorAt(declLine, "Declaration error");
        return nullptr;
    }
    TypeNode *t = context_.types.copy(type);
    t->kind = defining ? TypeKind::DefinedFunction : TypeKind::DeclaredFunction;
    Symbol *s = newSymbol(kOrdinaryNamespace, name, 1, t, declLine);
    s->storage = cell;
    s->hasStorage = true;
    auto fn = std::make_unique<ScriptFunction>();
    fn->name = name;
    fn->cell = cell;
    fn->inputName = inputName();
    fn->returnsStruct = t->function && t->function->returnsStruct;
    s->functionId = context_.vm.addFunction(std::move(fn));
    context_.globals[cell] = functionDescriptor(s->functionId, false);
    return s;
}

// When declareFunction fails, the body is skipped by counting braces from depth 1 for the consumed
// '{', and it stops early at end of input. Otherwise the unit's frame is set aside, parameters
// enter at level 2, and that level is removed once the body is finished.
void ScriptParser::functionDefinition(Declarator &d, TypeNode *type) {
    std::string name = d.symbolName();
    int defLine = d.symbolLine();
    Symbol *fn = declareFunction(name, type, defLine, true);
    next();  // '{'
    if (!fn) {
        int depth = 1;
        while (depth > 0) {
            TokenKind t = next();
            if (t == TokEnd) {
                pushBack();
                break;
            }
            depth += t == '{' ? 1 : t == '}' ? -1 : 0;
        }
        context_.diagnostics.endRecovery();
        return;
    }
    FunctionInfo *fi = type->function;
    Frame unitFrame = std::move(frame_);
    frame_ = Frame{};
    function_ = fn;
    returnType_ = type->next;
    labels_.clear();
    level_ = 2;
    // Parameters lie below the frame base: the first at -1, or -2 when -1 holds the result area.
    int32_t index = fi && fi->returnsStruct ? -2 : -1;
    if (fi) {
        // index decreases once per parameter, even for skipped ones, because --index runs on
        // continue. With a struct result, parameters sit at -2, -3, and so on, and a nameless
        // parameter still uses its slot.
        for (size_t i = 0; i < fi->params.size(); ++i, --index) {
            const std::string &pname = fi->paramNames[i];
            int pline = i < fi->paramLines.size() ? fi->paramLines[i] : defLine;
            if (pname.empty()) {
                errorAt(pline, "Missing name for Paramater " + std::to_string(i + 1));
                continue;
            }
            if (context_.symbols.lookupAtLevel(kOrdinaryNamespace, pname, 2)) {
                errorAt(pline, " Redeclaration of parameter `" + pname + "'\n");
                continue;
            }
            Symbol *p = newSymbol(kOrdinaryNamespace, pname, 2, fi->params[i], pline);
            p->storage = index;
            p->hasStorage = true;
            p->isParameter = true;
            if (i < fi->paramRegister.size() && fi->paramRegister[i]) p->storageClass = StorageClass::Register;
        }
    }
    CodeBlock body;
    blockItems(body);
    int endLine = line();
    finishFunction(fn, body, returnType_, endLine);
    context_.symbols.removeLevel(2);
    level_ = 1;
    function_ = nullptr;
    returnType_ = nullptr;
    frame_ = std::move(unitFrame);
}

// A worklist marks instructions reachable from 0. Jump offsets are relative to the jumping
// instruction, and index n stands for falling off the end. Targets outside 0..n are ignored. Each
// run of unreached instructions gives at most one warning, at the first nonzero line inside it.
void ScriptParser::reportUnreachable(const CodeBlock &body, bool &endReachable, bool warn) {
    const int32_t n = body.size();
    std::vector<char> reached(size_t(n) + 1, 0);
    std::vector<int32_t> work;
    auto reach = [&](int32_t target) {
        if (target < 0 || target > n || reached[size_t(target)]) return;
        reached[size_t(target)] = 1;
        if (target < n) work.push_back(target);
    };
    reach(0);
    while (!work.empty()) {
        int32_t i = work.back();
        work.pop_back();
        const Instruction &ins = body[i];
        switch (ins.op) {
        case OP_JUMP: reach(i + ins.a); break;
        case OP_JZ:
        case OP_JNZ:
        case OP_JZD:
        case OP_JNZD:
            reach(i + ins.a);
            reach(i + 1);
            break;
        case OP_SWITCH: {
            const SwitchTable *table = constantPointer<SwitchTable>(ins);
            reach(i + table->defaultOffset);
            for (const auto &c : table->cases) reach(i + c.second);
            break;
        }
        case OP_RETURN:
        case OP_HALT: break;
        default: reach(i + 1);
        }
    }
    endReachable = reached[size_t(n)] != 0;
    for (int32_t i = 0; i < n;) {
        if (reached[size_t(i)]) {
            ++i;
            continue;
        }
        int reportLine = 0;
        for (; i < n && !reached[size_t(i)]; ++i)
            if (!reportLine && body[i].line) reportLine = body[i].line;
        if (reportLine && warn) warningAt(reportLine, "Unreachable code at line " + std::to_string(reportLine));
    }
}

// Each goto fixup is matched by name to the first label fixup with that name, and its jump is
// patched; an unmatched goto is reported at the function's end line.
void ScriptParser::finishFunction(Symbol *fn, CodeBlock &body, TypeNode *returnType, int endLine) {
    CodeBlock::setCurrentLine(0);
    // Gotos meet their labels.
    std::vector<CodeFixup> gotos, labels;
    for (auto &f : body.fixups()) {
        if (f.kind == CodeFixup::Goto)
            gotos.push_back(f);
        else if (f.kind == CodeFixup::Label)
            labels.push_back(f);
    }
    body.fixups().clear();
    for (const auto &g : gotos) {
        auto label = std::find_if(labels.begin(), labels.end(), [&](const CodeFixup &l) { return l.name == g.name; });
        if (label == labels.end())
            errorAt(endLine, "Missing label `" + g.name + "' defined at line " + std::to_string(g.line));
        else
            body.patchJumpTo(g.index, label->index);
    }
    // After an error the body is incomplete: warnings about its shape would only add noise.
    bool sound = !context_.diagnostics.unitFailed();
    bool empty = body.empty();
    if (empty && sound) warningAt(endLine, "Empty function definition");
    bool endReachable = true;
    reportUnreachable(body, endReachable, sound);
    // An end that can be reached gets a structural OP_RETURN, so execution never runs past the
    // body.
    if (endReachable) {
        if (sound && !empty && returnType && returnType->kind != TypeKind::Void)
            warningAt(endLine, "Flow reaches end of non-void function `" + fn->name + "'");
        body.emitStructural(OP_RETURN);
    }
    body.threadJumps();
    auto code = std::make_unique<CodeBlock>();
    if (frame_.maxCells > 0 || frame_.maxAgg > 0) {
        // The aggregate area is rounded up to a multiple of 16: 20 bytes becomes 32, and 32 stays
        // 32. The frame instructions are emitted only when the function uses cells or aggregate
        // bytes.
        code->emitStructural(OP_FRAME, int32_t((frame_.maxAgg + 15) & ~15u));
        code->emitStructural(OP_ENTER, frame_.maxCells);
    }
    code->append(std::move(body));
    code->frameCells = frame_.maxCells;
    code->aggregateBytes = int32_t(frame_.maxAgg);
    code->ownedItems = std::move(frame_.ownedItems);
    code->ownedCells = std::move(frame_.ownedCells);
    optimise(*code);
    // The finished code is queued with its function id and input name instead of being attached
    // here.
    pending_.push_back({fn->functionId, std::move(code), inputName()});
}

}  // namespace tessary
