// Declarations: specifiers, declarators, struct/union/enum bodies, variables and their storage.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

#include <algorithm>

namespace tessary {

namespace {
// The engine's own texts for a repeated specifier category and for an impossible basic-type combination.
constexpr const char *kRepeatedSpecifier = "invalid specification";
constexpr const char *kImpossibleTypeCombination = "invalid type specification";
}  // namespace

namespace {

// Maps a storage-class keyword to its class. Every token other than the four listed, typedef
// included, yields Typedef, so callers pass only the five storage keywords.
StorageClass storageOf(TokenKind t) {
    switch (int(t)) {
    case TokKwAuto: return StorageClass::Auto;
    case TokKwRegister: return StorageClass::Register;
    case TokKwStatic: return StorageClass::Static;
    case TokKwExtern: return StorageClass::Extern;
    default: return StorageClass::Typedef;
    }
}

// Rounds v up to a multiple of alignment; an alignment of 0 or 1 leaves v as it is. For example,
// roundUp(5, 4) = (5 + 3) / 4 * 4 = 8, and roundUp(8, 4) = 8.
uint32_t roundUp(uint32_t v, uint32_t alignment) {
    if (alignment <= 1) return v;
    return (v + alignment - 1) / alignment * alignment;
}

}  // namespace

// Parses the specifiers, then a comma-separated list of declarators. A declarator of function type
// followed by '{' becomes a definition and ends the declaration. Any other declarator goes through
// initDeclarator until ';'. Failures skip input to ';'.
void ScriptParser::declaration(CodeBlock &out) {
    DeclSpec declSpec = specifiers(true);
    if (!declSpec.ok) {
        skipTo(';');
        return;
    }
    // A specifier list with no declarator, such as `struct s { int a; };`, only declares the tag
    // or the enum constants.
    if (accept(';')) {
        context_.diagnostics.endRecovery();
        return;
    }
    for (;;) {
        Declarator d;
        if (!declarator(d, false)) {
            skipTo(';');
            return;
        }
        TypeNode *type = buildType(d, declSpec.type);
        if (type && isFunctionKind(type->kind) && peek() == '{') {
            // A definition is accepted only at file scope outside another function. A nested one
            // is reported and its body is skipped by counting braces.
            if (function_ || level_ > 1) {
                error("Illegal function definition in " + (function_ ? function_->name : std::string()));
                // Consumes the '{' so that depth starts at 1. For example, `{ { } }` goes 1, 2, 1,
                // 0.
                next();
                int depth = 1;
                while (depth > 0) {
                    TokenKind t = next();
                    if (t == TokEnd) {
                        // The end marker is returned so that the caller's loop still sees it.
                        pushBack();
                        break;
                    }
                    depth += t == '{' ? 1 : t == '}' ? -1 : 0;
                }
                context_.diagnostics.endRecovery();
                return;
            }
            functionDefinition(d, type);
            return;
        }
        initDeclarator(declSpec, d, out);
        TokenKind t = next();
        if (t == ',') continue;
        if (t == ';') {
            context_.diagnostics.endRecovery();
            return;
        }
        // Anything other than ',' or ';' after a declarator is an error: the token is returned and
        // the input is skipped to ';'.
        error("Init decl list error");
        pushBack();
        skipTo(';');
        return;
    }
}

// Reads specifier keywords until a token that is not one, allowing each category at most once. It
// then combines the basic keyword with short, long, signed and unsigned into one TypeKind, and no
// basic keyword means int. Through `invalid`, only the first error of the list is reported, but
// every token is still consumed.
DeclSpec ScriptParser::specifiers(bool allowStorage) {
    DeclSpec declSpec;
    declSpec.line = line();
    enum { None, Void, Char, Int, Float, Double } basicType = None;
    TypeNode *named = nullptr;
    int shorts = 0, longs = 0, sign = 0;
    auto invalid = [&](const char *message) {
        if (declSpec.ok) error(message);
        declSpec.ok = false;
    };
    for (bool more = true; more;) {
        TokenKind t = next();
        switch (int(t)) {
        case TokKwAuto:
        case TokKwRegister:
        case TokKwStatic:
        case TokKwExtern:
        case TokKwTypedef:
            if (!allowStorage)
                invalid("Illegal storage class usage");
            else if (declSpec.storage != StorageClass::None)
                invalid(kRepeatedSpecifier);
            // The storage class is recorded even after an error, so a later keyword replaces an
            // earlier one.
            declSpec.storage = storageOf(t);
            break;
        case TokKwVoid:
        case TokKwChar:
        case TokKwInt:
        case TokKwFloat:
        case TokKwDouble:
            if (basicType != None || named) invalid(kRepeatedSpecifier);
            basicType = t == TokKwVoid    ? Void
                        : t == TokKwChar  ? Char
                        : t == TokKwInt   ? Int
                        : t == TokKwFloat ? Float
                                          : Double;
            break;
        case TokKwShort:
            if (shorts || longs) invalid(kRepeatedSpecifier);
            shorts = 1;
            break;
        case TokKwLong:
            // long may appear twice, so longs is 1 or 2 and a third is an error. Both counts map
            // to Long below.
            if (shorts || longs >= 2) invalid(kRepeatedSpecifier);
            ++longs;
            break;
        case TokKwSigned:
        case TokKwUnsigned:
            if (sign) invalid(kRepeatedSpecifier);
            sign = t == TokKwSigned ? 1 : 2;
            break;
        // const applies to the whole base type; volatile is accepted and ignored.
        case TokKwConst: declSpec.isConst = true; break;
        case TokKwVolatile: break;
        case TokKwStruct:
        case TokKwUnion:
        case TokKwEnum: {
            if (basicType != None || named) invalid(kRepeatedSpecifier);
            // The struct, union or enum body is parsed even after an error so that its tokens are
            // consumed. Only the first named type is kept.
            TypeNode *nt = t == TokKwEnum ? enumSpecifier() : structOrUnion(t == TokKwUnion);
            if (!named) named = nt;
            break;
        }
        case TokTypedefName: {
            // A typedef name after any type specifier is the declarator's name rather than a
            // specifier. For example, in `int T;` where T is a typedef name, T is declared as a
            // variable.
            if (basicType != None || named || shorts || longs || sign) {
                pushBack();
                more = false;
                continue;
            }
            Symbol *s = context_.symbols.lookup(kOrdinaryNamespace, tok().text, inputName());
            // A typedef name that does not resolve falls back to int.
            named = s && s->type ? s->type : basic(TypeKind::Int);
            break;
        }
        default:
            pushBack();
            more = false;
            continue;
        }
    }
    TypeKind kind = TypeKind::Int;
    TypeNode *type = nullptr;
    auto impossible = [&]() { invalid(kImpossibleTypeCombination); };
    if (named) {
        if (shorts || longs || sign) impossible();
        type = named;
    } else {
        switch (basicType) {
        case None:
        case Int:
            // With no basic keyword, or with int, short or long picks the width and unsigned picks
            // the sign. For example, `unsigned long` gives ULong and a bare `signed` gives Int.
            kind = shorts  ? (sign == 2 ? TypeKind::UShort : TypeKind::Short)
                   : longs ? (sign == 2 ? TypeKind::ULong : TypeKind::Long)
                           : (sign == 2 ? TypeKind::UInt : TypeKind::Int);
            break;
        case Char:
            if (shorts || longs) impossible();
            // Plain char and signed char both give Char.
            kind = sign == 2 ? TypeKind::UChar : TypeKind::Char;
            break;
        case Float:
            if (shorts || longs || sign) impossible();
            kind = TypeKind::Float;
            break;
        case Double:
            // `long double` is accepted as Double, but `long long double` is not.
            if (shorts || longs > 1 || sign) impossible();
            kind = TypeKind::Double;
            break;
        case Void:
            if (shorts || longs || sign) impossible();
            kind = TypeKind::Void;
            break;
        }
        type = basic(kind);
        // hasType stays false only when no type keyword appeared at all, as in a bare `static x;`.
        declSpec.hasType = basicType != None || shorts || longs || sign;
    }
    if (named) declSpec.hasType = true;
    // The read-only flag is applied to the resulting type, whether it is named or basic.
    if (declSpec.isConst) type = context_.types.withFlags(type, kTypeReadOnly);
    declSpec.type = type;
    return declSpec;
}

// Runs after the struct or union keyword. It reads an optional tag, then either a body or a
// reference to the tag.
TypeNode *ScriptParser::structOrUnion(bool isUnion) {
    TokenKind t = next();
    std::string tag;
    if (t == TokIdentifier || t == TokTypedefName) {
        tag = tok().text;
        t = next();
    }
    TypeKind kind = isUnion ? TypeKind::Union : TypeKind::Struct;
    if (t == '{') {
        // A body reuses a tag only if it was declared at the current level, is still incomplete
        // and has the same kind. Otherwise a new type is made. For example, `struct s;` followed
        // by `struct s { … }` completes the first type.
        Symbol *existing = tag.empty() ? nullptr : context_.symbols.lookupAtLevel(kTagNamespace, tag, level_);
        TypeNode *type = nullptr;
        if (existing && existing->type && existing->type->structInfo && !existing->type->structInfo->complete &&
            existing->type->kind == kind) {
            type = existing->type;
            // If the incomplete tag was entered before the unit's mark, an entry is pushed onto
            // the undo log. That entry empties the struct info again and marks it incomplete.
            if (existing->sequence < unitSymbolMark_) {
                StructInfo *info = type->structInfo;
                context_.undoLog.push_back([info]() {
                    info->names.clear();
                    info->offsets.clear();
                    info->types.clear();
                    info->size = 0;
                    info->alignment = 1;
                    info->complete = false;
                });
            }
        } else {
            type = context_.types.make(kind);
            type->structInfo = context_.types.makeStruct(isUnion, tag);
            if (!tag.empty()) {
                newSymbol(kTagNamespace, tag, level_, type, line());
            }
        }
        structBody(type->structInfo);
        return type;
    }
    pushBack();
    // `struct` with neither a tag nor a body is an error, and parsing goes on with int.
    if (tag.empty()) {
        error("Struct/Union list declaration error");
        return basic(TypeKind::Int);
    }
    // A reference looks the tag up in the visible scopes. An unknown tag creates an incomplete
    // type at the current level, so `struct s *p;` works before s is defined.
    Symbol *s = context_.symbols.lookup(kTagNamespace, tag, inputName());
    if (s && s->type) return s->type;
    TypeNode *type = context_.types.make(kind);
    type->structInfo = context_.types.makeStruct(isUnion, tag);
    newSymbol(kTagNamespace, tag, level_, type, line());
    return type;
}

// Reads member declarations until '}' and lays the members out: struct members in order at aligned
// offsets, union members all at offset 0. Afterwards the size is rounded to the largest member
// alignment and the struct is marked complete, even when members failed.
void ScriptParser::structBody(StructInfo *info) {
    // Discards tokens through the next ';'. A '}' or the end marker is left unread so that the
    // loop below can stop on it.
    auto skipMember = [&]() {
        for (;;) {
            TokenKind t = next();
            if (t == ';') break;
            if (t == '}' || t == TokEnd) {
                pushBack();
                break;
            }
        }
        context_.diagnostics.endRecovery();
    };
    for (;;) {
        TokenKind t = peek();
        if (t == '}') {
            next();
            break;
        }
        // End of input inside the body still reaches the rounding and completion below.
        if (t == TokEnd) {
            error("Struct/Union list declaration error");
            break;
        }
        if (!startsDeclaration(t)) {
            error("Struct/Union member declaration error");
            skipMember();
            continue;
        }
        DeclSpec ms = specifiers(false);
        if (!ms.ok) {
            skipMember();
            continue;
        }
        // A member declaration without declarators, such as `int;`, adds nothing.
        if (accept(';')) continue;
        for (;;) {
            Declarator md;
            if (!declarator(md, false)) {
                skipMember();
                break;
            }
            if (accept(':')) {
                error("Bit fields not supported");
                skipMember();
                break;
            }
            TypeNode *mt = buildType(md, ms.type);
            std::string name = md.symbolName();
            uint32_t msize = typeSize(mt);
            // A duplicate name, an incomplete struct or union, or a zero-size type is reported and
            // gets no slot, but parsing goes on to the separator.
            if (info->memberIndex(name) >= 0)
                error("Duplication of identifier in struct/union");
            else if (mt && (mt->kind == TypeKind::Struct || mt->kind == TypeKind::Union) &&
                     (!mt->structInfo || !mt->structInfo->complete))
                error("Illegal Struct/Union member");
            else if (msize == 0)
                error("Incomplete data type for struct/union member " + name);
            else {
                uint32_t alignment = std::max<uint32_t>(1, typeAlignment(mt));
                // For example, in struct { char c; int i; } with int alignment 4, c is at 0 and
                // the size becomes 1. Then i is at roundUp(1, 4) = 4 and the size becomes 8.
                uint32_t offset = info->isUnion ? 0 : roundUp(info->size, alignment);
                info->names.push_back(name);
                info->offsets.push_back(offset);
                info->types.push_back(mt);
                // A union's size is that of its largest member, and a struct's size ends at the
                // last member.
                info->size = info->isUnion ? std::max(info->size, msize) : offset + msize;
                info->alignment = std::max(info->alignment, alignment);
            }
            TokenKind sep = next();
            if (sep == ',') continue;
            if (sep == ';') {
                context_.diagnostics.endRecovery();
                break;
            }
            // Two names without a comma between them, such as `int a b;`, get their own message.
            if (sep == TokIdentifier)
                error("extraneous identifier `" + tok().text + "'");
            else
                error("Struct/Union member declaration error");
            pushBack();
            skipMember();
            break;
        }
    }
    // For example, { int i; char c; } with alignment 4 has size 5, which rounds to 8, so the next
    // element of an array keeps i aligned.
    info->size = roundUp(info->size, info->alignment);
    info->complete = true;
}

TypeNode *ScriptParser::enumSpecifier() {
    TokenKind t = next();
    std::string tag;
    if (t == TokIdentifier || t == TokTypedefName) {
        tag = tok().text;
        t = next();
    }
    // Without a body, the tag is looked up like a struct tag, and an unknown one creates an enum
    // type at the current level.
    if (t != '{') {
        pushBack();
        if (tag.empty()) {
            error("Enumeration declaration error");
            return basic(TypeKind::Enum);
        }
        Symbol *s = context_.symbols.lookup(kTagNamespace, tag, inputName());
        if (s && s->type) return s->type;
        TypeNode *type = context_.types.make(TypeKind::Enum);
        newSymbol(kTagNamespace, tag, level_, type, line());
        return type;
    }
    // Each enum with a body gets a fresh type. Its constants are int-typed ordinary symbols at the
    // current level, not members of the type.
    TypeNode *type = context_.types.make(TypeKind::Enum);
    if (!tag.empty()) {
        newSymbol(kTagNamespace, tag, level_, type, line());
    }
    auto skipList = [&]() {
        for (;;) {
            TokenKind k = next();
            if (k == '}' || k == ';' || k == TokEnd) {
                if (k != '}') pushBack();
                break;
            }
        }
    };
    // Each constant takes the running value, which then goes up by one, and an explicit `= expr`
    // resets it. For example, { A, B = 5, C } gives 0, 5 and 6.
    int32_t value = 0;
    for (;;) {
        t = next();
        if (t == '}') break;
        if (t != TokIdentifier) {
            error("Expected identifier in enumeration");
            pushBack();
            skipList();
            break;
        }
        std::string name = tok().text;
        int nameLine = line();
        if (accept('=')) {
            int32_t v = 0;
            TypeNode *vt = nullptr;
            bool isConst = false;
            constantExpression(v, &vt, &isConst);
            // A value that is not constant, or not an integer, is reported and the running value
            // is kept.
            if (!isConst)
                error("Assignment must be constant");
            else if (!vt || !isIntegerKind(vt->kind))
                error("Constant int expression needed");
            else
                value = v;
        }
        Symbol *s = newSymbol(kOrdinaryNamespace, name, level_, basic(TypeKind::Int), nameLine);
        s->enumConstant = true;
        s->enumValue = value;
        // The increment goes through uint32_t, so the largest int32_t value wraps to the smallest
        // instead of overflowing a signed value.
        value = int32_t(uint32_t(value) + 1);
        t = next();
        if (t == ',') continue;
        if (t == '}') break;
        error("Enumeration declaration error");
        pushBack();
        skipList();
        break;
    }
    return type;
}

// Collects the leading '*' levels, each with its own const and safe/unsafe flags; volatile is
// accepted and dropped. For example, `* const *` gives two levels, with only the first read-only.
// It then parses the direct declarator.
bool ScriptParser::declarator(Declarator &d, bool abstractAllowed) {
    while (accept('*')) {
        PointerLevel level;
        for (;;) {
            TokenKind t = next();
            if (t == TokKwConst)
                level.isConst = true;
            else if (t == TokKwVolatile)
                continue;
            else if (t == TokKwSafe)
                level.safety = 1;
            else if (t == TokKwUnsafe)
                level.safety = 2;
            else {
                pushBack();
                break;
            }
        }
        d.pointers.push_back(level);
    }
    return directDeclarator(d, abstractAllowed);
}

bool ScriptParser::directDeclarator(Declarator &d, bool abstractAllowed) {
    TokenKind t = next();
    d.line = line();
    if (t == TokIdentifier || t == TokTypedefName) {
        d.name = tok().text;
    } else if (t == '(') {
        TokenKind inside = peek();
        // When abstract declarators are allowed, '(' followed by '*', '(' or '[' opens a nested
        // declarator such as `(*)(int)`. Any other '(' starts a parameter list and is pushed back
        // for the suffix loop.
        bool nested = !abstractAllowed || inside == '*' || inside == '(' || inside == '[';
        if (nested) {
            d.inner = std::make_unique<Declarator>();
            if (!declarator(*d.inner, abstractAllowed)) return false;
            if (next() != ')') {
                error("Direct declarator error");
                pushBack();
                return false;
            }
        } else {
            pushBack();
        }
    } else {
        pushBack();
        // Only an abstract declarator, as in a type name or parameter, may leave out the name.
        if (!abstractAllowed) {
            error("Declarator error");
            return false;
        }
    }
    for (;;) {
        t = next();
        if (t == '[') {
            Declarator::Suffix s;
            s.isArray = true;
            if (!accept(']')) {
                int32_t v = 0;
                TypeNode *vt = nullptr;
                bool isConst = false;
                constantExpression(v, &vt, &isConst);
                // An array size must be a positive integer constant. A bad size is reported and
                // replaced by 1 so that parsing continues. `[]` leaves count 0 and sized false.
                if (!isConst || !vt || !isIntegerKind(vt->kind) || v <= 0) {
                    error("Ilegal size specified for " + d.symbolName());
                    v = 1;
                }
                s.count = uint32_t(v);
                s.sized = true;
                if (next() != ']') {
                    error("Direct declarator error");
                    pushBack();
                    return false;
                }
            }
            d.suffixes.push_back(s);
        } else if (t == '(') {
            Declarator::Suffix s;
            if (!parameterList(s)) return false;
            d.suffixes.push_back(s);
        } else {
            pushBack();
            return true;
        }
    }
}

// Runs after '(' and fills a new FunctionInfo. `()` leaves an empty list without voidList,
// `(void)` sets voidList, and `...` is accepted only as the last entry.
bool ScriptParser::parameterList(Declarator::Suffix &suffix) {
    FunctionInfo *fi = context_.types.makeFunction();
    suffix.function = fi;
    if (accept(')')) return true;
    if (peek() == TokKwVoid) {
        next();
        if (accept(')')) {
            fi->voidList = true;
            return true;
        }
        // `void` followed by anything other than ')', such as `void *p`, is an ordinary parameter,
        // so the keyword is returned.
        pushBack();
    }
    bool afterComma = false;
    for (;;) {
        TokenKind t = next();
        if (t == TokEllipsis) {
            fi->variadic = true;
            if (!accept(')')) {
                error("Parameter declaration error");
                return false;
            }
            return true;
        }
        // A plain identifier where a type is expected is an unknown type. When it is followed by
        // ',' or ')', the message points at an old-style parameter list.
        if (t == TokIdentifier) {
            std::string name = tok().text;
            TokenKind after = next();
            if (after == ',' || after == ')')
                error("Unknown type '" + name + "': possible old C type declaration");
            else
                error("Unknown type '" + name + "'");
            return false;
        }
        pushBack();
        if (!startsDeclaration(t)) {
            error(afterComma ? "Expected ..." : "Parameter declaration error");
            return false;
        }
        DeclSpec ps = specifiers(true);
        if (!ps.ok) return false;
        Declarator pd;
        if (!declarator(pd, true)) return false;
        std::string name = pd.symbolName();
        // register is the only storage class a parameter may have.
        if (ps.storage != StorageClass::None && ps.storage != StorageClass::Register) {
            error("Illegal storage class for parameter " + name);
            return false;
        }
        TypeNode *type = buildType(pd, ps.type);
        if (!type) return false;
        // Array and function parameters become pointers. For example, `int a[10]` becomes a
        // pointer to int, marked unsafe when the preprocessor's pointers are not safe by default.
        if (type->kind == TypeKind::Array)
            type = context_.types.pointerTo(type->next, !context_.preprocessor.pointersSafeByDefault());
        else if (isFunctionKind(type->kind))
            type = context_.types.pointerTo(type, !context_.preprocessor.pointersSafeByDefault());
        else if (type->kind == TypeKind::Void) {
            error("Parameter declaration error");
            return false;
        }
        fi->params.push_back(type);
        fi->paramNames.push_back(name);
        fi->paramLines.push_back(pd.symbolLine());
        fi->paramRegister.push_back(ps.storage == StorageClass::Register);
        t = next();
        if (t == ')') return true;
        if (t != ',') {
            error("Parameter declaration error");
            pushBack();
            return false;
        }
        afterComma = true;
    }
}

// Builds the type from the inside out: pointers wrap the base first, then suffixes apply from
// right to left, and a nested declarator wraps the result last. For example, in `int (*p)[3]` the
// outer suffix makes an array of 3 int, and the inner pointer then makes a pointer to that array.
TypeNode *ScriptParser::buildType(const Declarator &d, TypeNode *base) {
    TypeNode *t = base ? base : basic(TypeKind::Int);
    bool unsafeDefault = !context_.preprocessor.pointersSafeByDefault();
    for (const PointerLevel &p : d.pointers) {
        // A level with no explicit safety takes the preprocessor's default.
        bool unsafe = p.safety == 2 || (p.safety == 0 && unsafeDefault);
        t = context_.types.pointerTo(t, unsafe, p.isConst ? kTypeReadOnly : 0);
    }
    // Going right to left, `a[2][3]` becomes an array of 2 arrays of 3.
    for (auto it = d.suffixes.rbegin(); it != d.suffixes.rend(); ++it) {
        if (it->isArray) {
            t = context_.types.arrayOf(t, it->count);
        } else {
            // A function returning a function or an array is reported, but the type is still
            // built.
            if (isFunctionKind(t->kind) || t->kind == TypeKind::Array)
                error("Illegal return type for " + d.symbolName());
            TypeNode *fn = context_.types.make(TypeKind::DeclaredFunction, t);
            fn->function = it->function;
            fn->function->returnsStruct = t->kind == TypeKind::Struct || t->kind == TypeKind::Union;
            t = fn;
        }
    }
    if (d.inner) t = buildType(*d.inner, t);
    return t;
}

// Reads a type name: specifiers without a storage class and an abstract declarator. A declarator
// with a name is an error, but the built type is still returned.
TypeNode *ScriptParser::typeName(bool &ok) {
    DeclSpec declSpec = specifiers(false);
    ok = declSpec.ok;
    Declarator d;
    if (!declarator(d, true)) {
        ok = false;
        return declSpec.type;
    }
    if (!d.symbolName().empty()) {
        error("Abstract declaration error");
        ok = false;
    }
    return buildType(d, declSpec.type);
}

// Cells are handed out in order, and maxCells keeps the highest count reached.
int32_t ScriptParser::takeFrameCell() {
    int32_t cell = frame_.nextCell++;
    frame_.maxCells = std::max(frame_.maxCells, frame_.nextCell);
    return cell;
}

// Every object of the frame's aggregate area starts on an 8-byte boundary.
uint32_t ScriptParser::takeAggregateSpace(uint32_t size) {
    uint32_t offset = roundUp(frame_.aggOffset, 8);
    // A zero-size request still takes one byte, so each object gets its own offset. For example,
    // aggOffset 5 with size 12 gives offset 8 and a new aggOffset of 20.
    frame_.aggOffset = offset + std::max<uint32_t>(size, 1);
    frame_.maxAgg = std::max(frame_.maxAgg, frame_.aggOffset);
    return offset;
}

// Gives a symbol storage once: a global symbol gets a cell from the globals table, a local one a
// frame cell. Aggregates also get memory. A global one gets an item block whose pointer value goes
// into the cell, and a local one gets an OP_ALLOC into the frame's aggregate area.
void ScriptParser::allocateStorage(Symbol *s, CodeBlock *out) {
    if (s->hasStorage) return;
    uint32_t size = typeSize(s->type);
    bool aggregate = s->type && isAggregateKind(s->type->kind);
    if (isGlobalSymbol(s)) {
        int32_t cell = context_.globals.take();
        if (cell < 0) {
            error("Declaration error");
            return;
        }
        s->storage = cell;
        s->hasStorage = true;
        // A global symbol created inside code is added to the frame's owned cells, and its block
        // is tagged code-owned instead of global storage.
        bool ownedByCode = level_ > 1;
        if (ownedByCode) frame_.ownedCells.push_back(cell);
        // An aggregate placed at an address gets its pointer from atAddress instead, so no block
        // is allocated here.
        if (aggregate && !s->atAddress) {
            uint8_t tag = ownedByCode ? MemoryItemTable::kCodeOwned : MemoryItemTable::kGlobalStorage;
            uint32_t block = context_.items.allocate(std::max<uint32_t>(size, 1), tag, "global", s->line);
            if (ownedByCode) frame_.ownedItems.push_back(block);
            context_.globals[cell] = pointerValue(block, block, block + size);
        }
        return;
    }
    s->storage = takeFrameCell();
    s->hasStorage = true;
    // A local symbol given no code block gets a cell but no OP_ALLOC.
    if (aggregate && out) {
        uint32_t offset = takeAggregateSpace(size);
        out->emit(OP_ALLOC, s->storage, int32_t(offset)).c = size;
    }
}

// Makes a symbol whose name comes from a running counter, so each call is distinct. Inside code it
// takes the ordinary allocation. At unit level it always takes a global cell and a unit-temporary
// block, even for a scalar type.
Symbol *ScriptParser::makeTemporary(TypeNode *type, CodeBlock &out) {
    std::string name = "__TeMp" + std::to_string(temporaryCounter_++);
    Symbol *s = newSymbol(kOrdinaryNamespace, name, level_, type, line());
    s->temporary = true;
    if (level_ > 1) {
        allocateStorage(s, &out);
        return s;
    }
    int32_t cell = context_.globals.take();
    if (cell < 0) {
        // Left without storage, the temporary releases no one else's cell when the unit ends.
        error("Declaration error");
        return s;
    }
    s->storage = cell;
    s->hasStorage = true;
    uint32_t size = typeSize(type);
    uint32_t block =
        context_.items.allocate(std::max<uint32_t>(size, 1), MemoryItemTable::kUnitTemporary, "temporary", s->line);
    context_.globals[cell] = pointerValue(block, block, block + size);
    return s;
}

Symbol *ScriptParser::newSymbol(uint8_t nameSpace, const std::string &name, int32_t level, TypeNode *type, int atLine) {
    Symbol *s = context_.symbols.create(nameSpace, name, level);
    s->type = type;
    s->inputName = inputName();
    s->line = atLine;
    return s;
}

Symbol *ScriptParser::declareVariable(DeclSpec &declSpec, const std::string &name, TypeNode *type, int declLine) {
    Symbol *existing = context_.symbols.lookupAtLevel(kOrdinaryNamespace, name, level_);
    // Inside a function, a name at this level that is a parameter cannot be declared again.
    if (existing && existing->isParameter && function_) {
        error(" Redeclaration of parameter `" + name + "'\n");
        return nullptr;
    }
    // A file-scope redeclaration of the same type refers to the same object.
    if (existing && level_ == 1 && existing->functionId < 0 && !existing->enumConstant &&
        existing->storageClass != StorageClass::Typedef && existing->storage >= 0 && !existing->temporary &&
        typesCompatible(existing->type, type) && typeSize(existing->type) == typeSize(type))
        return existing;
    // Any other case enters a new symbol; fileStatic is set only for static declarations at file
    // level.
    Symbol *s = newSymbol(kOrdinaryNamespace, name, level_, type, declLine);
    s->storageClass = declSpec.storage;
    s->fileStatic = level_ == 1 && declSpec.storage == StorageClass::Static;
    return s;
}

// Handles one declarator that is not a function definition. Typedefs and function declarations
// reject an initialiser. A variable is then placed with '@', initialised with '=', or just given
// storage.
void ScriptParser::initDeclarator(DeclSpec &declSpec, Declarator &d, CodeBlock &out) {
    std::string name = d.symbolName();
    int declLine = d.symbolLine();
    TypeNode *type = buildType(d, declSpec.type);
    if (name.empty()) {
        error("Declarator error");
        return;
    }
    if (declSpec.storage == StorageClass::Typedef) {
        Symbol *s = newSymbol(kOrdinaryNamespace, name, level_, type, declLine);
        s->storageClass = StorageClass::Typedef;
        if (peek() == '=') {
            next();
            error("Illegal initialisation");
            skipTo(';');
            // The token left by skipTo is pushed back for declaration's loop, which expects ',' or
            // ';' next.
            pushBack();
        }
        return;
    }
    if (isFunctionKind(type->kind)) {
        declareFunction(name, type, declLine, false);
        if (peek() == '=') {
            next();
            error("Illegal initialisation");
            skipTo(';');
            pushBack();
        }
        return;
    }
    // auto and register need an enclosing function and are rejected at file scope.
    if (level_ == 1 && !function_ &&
        (declSpec.storage == StorageClass::Auto || declSpec.storage == StorageClass::Register)) {
        error("Illegal storage class usage");
        return;
    }
    TokenKind t = peek();
    // An unsized array such as `int a[]` is accepted only when '=' follows.
    bool unsized = type->kind == TypeKind::Array && type->count == 0;
    if (unsized && t != '=') {
        error("Ilegal size specified for " + name);
        return;
    }
    // void objects and other zero-size types are rejected, except for the unsized array allowed
    // above.
    if (type->kind == TypeKind::Void || (typeSize(type) == 0 && !unsized)) {
        error("Declaration error");
        return;
    }
    Symbol *s = declareVariable(declSpec, name, type, declLine);
    if (!s) return;
    if (t == '@') {
        next();
        atAddress(s);
        return;
    }
    if (t != '=') {
        allocateStorage(s, &out);
        return;
    }
    next();
    // Global symbols take a static initialiser, and local ones get their initialising code
    // appended to out.
    if (isGlobalSymbol(s))
        staticInitialiser(s);
    else
        localInitialiser(s, out);
}

// Runs after '@'. The address must be an integer constant, else nothing is placed. atAddress is
// set before allocateStorage so that an aggregate gets no item block. The cell then receives a
// pointer value for the address, bounded by address + size for aggregates and by 0xFFFFFFFF for
// scalars.
void ScriptParser::atAddress(Symbol *s) {
    int32_t v = 0;
    TypeNode *vt = nullptr;
    bool isConst = false;
    constantExpression(v, &vt, &isConst);
    if (!isConst || !vt || !isIntegerKind(vt->kind)) {
        error("Declaration error");
        return;
    }
    if (!s->hasStorage) {
        s->atAddress = true;
        allocateStorage(s, nullptr);
    }
    s->atAddress = true;
    // If allocateStorage found no free global cell, nothing is written.
    if (!s->hasStorage) return;
    uint32_t address = uint32_t(v);
    if (isAggregateKind(s->type->kind))
        context_.globals[s->storage] = pointerValue(address, address, address + typeSize(s->type));
    else
        context_.globals[s->storage] = pointerValue(address, 0, 0xFFFFFFFFu);
}

}  // namespace tessary
