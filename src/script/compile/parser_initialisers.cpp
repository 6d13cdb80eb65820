// Initialisers: static images built at compile time, and local ones lowered to stores.
#include "script/compile/parser.h"

#include "script/compile/compile_context.h"

#include <algorithm>
#include <cstring>

namespace tessary {

namespace {

// Grows the image with zero bytes up to size; a longer image is left alone, so earlier writes are
// never lost.
void ensureSize(std::vector<unsigned char> &image, size_t size) {
    if (image.size() < size) image.resize(size, 0);
}

// Writes one value at offset in the layout of the target kind, truncated to its width: a char
// given 0x1FF stores 0xFF, and a short given 70000 stores 4464.
void writeScalar(std::vector<unsigned char> &image, uint32_t offset, const TypeNode *type, const Value &v) {
    uint32_t size = typeSize(type);
    // At least four bytes are made available even for one- and two-byte kinds.
    ensureSize(image, size_t(offset) + std::max<uint32_t>(size, 4));
    unsigned char *p = image.data() + offset;
    switch (type->kind) {
    case TypeKind::Char:
    case TypeKind::UChar: *p = uint8_t(v.u); break;
    case TypeKind::Short:
    case TypeKind::UShort: {
        uint16_t h = uint16_t(v.u);
        std::memcpy(p, &h, 2);
        break;
    }
    case TypeKind::Float: {
        float f = float(v.d);
        std::memcpy(p, &f, 4);
        break;
    }
    case TypeKind::Double: std::memcpy(p, &v.d, 8); break;
    case TypeKind::Pointer:
        // An unsafe pointer is its 4-byte address alone; a safe one is 12 bytes holding address,
        // lower bound and upper bound in that order, matching typeSize.
        if (type->flags & kTypeUnsafe)
            std::memcpy(p, &v.p.address, 4);
        else {
            ensureSize(image, size_t(offset) + 12);
            // The resize above can move the buffer, so the write pointer is taken again.
            p = image.data() + offset;
            std::memcpy(p, &v.p.address, 4);
            std::memcpy(p + 4, &v.p.lower, 4);
            std::memcpy(p + 8, &v.p.upper, 4);
        }
        break;
    default: std::memcpy(p, &v.u, 4); break;
    }
}

}  // namespace

// Walks one initialiser for an object of `type` at `offset`. Constant parts go into the image; in local
// mode the other scalar parts are kept as stores. Returns the element count of an array.
uint32_t ScriptParser::walkInitialiser(TypeNode *type, uint32_t offset, bool topLevel, bool staticMode,
                                       std::vector<unsigned char> &image, std::vector<PendingStore> &stores, bool &ok) {
    // Consumes the rest of a brace group whose opening brace was already read, counting nested
    // braces; on ';' or end of input it puts that token back and stops, so the enclosing
    // declaration still sees it.
    auto skipBraces = [&]() {
        int depth = 1;
        while (depth > 0) {
            TokenKind t = next();
            if (t == TokEnd || t == ';') {
                pushBack();
                break;
            }
            depth += t == '{' ? 1 : t == '}' ? -1 : 0;
        }
    };
    if (type->kind == TypeKind::Array) {
        TypeNode *elem = type->next;
        uint32_t esize = typeSize(elem);
        // Char arrays may take a string literal, with or without braces around it.
        bool charArray = elem && (elem->kind == TypeKind::Char || elem->kind == TypeKind::UChar);
        bool braced = accept('{');
        if (charArray && peek() == TokStringLiteral) {
            next();
            std::string bytes = tok().stringValue;
            uint32_t needed = uint32_t(bytes.size()) + 1;
            // An unsized array takes the literal length plus the terminator: "abc" gives 4.
            uint32_t count = type->count ? type->count : needed;
            if (needed > count) warning("Array of chars is too long");
            ensureSize(image, size_t(offset) + count);
            // Only count bytes are copied, so char[2] = "abc" keeps "ab" after the warning; bytes
            // past the literal are not written and keep the zero fill.
            std::memcpy(image.data() + offset, bytes.data(), std::min<size_t>(bytes.size(), count));
            if (braced) {
                accept(',');
                expect('}', " }");
            }
            return count;
        }
        // Any other array initialiser needs braces; the declared count is returned, zero when
        // unsized.
        if (!braced) {
            error("missing { in initialisation of an array");
            ok = false;
            return type->count;
        }
        uint32_t i = 0;
        if (!accept('}')) {
            for (;;) {
                // Only a sized array limits the element count.
                if (type->count && i >= type->count) {
                    error("Too many initialisers");
                    ok = false;
                    skipBraces();
                    break;
                }
                // Element i lands at offset + i * esize: with 4-byte ints the third element of an
                // array at offset 8 starts at 16.
                walkInitialiser(elem, offset + i * esize, false, staticMode, image, stores, ok);
                ++i;
                if (!ok) {
                    // After a failure the rest of this brace group is skipped, so parsing resumes
                    // after its closing brace.
                    skipBraces();
                    break;
                }
                if (accept(',')) {
                    // A comma directly before '}' ends the list, so {1, 2,} is two elements.
                    if (accept('}')) break;
                    continue;
                }
                if (!expect('}', " }")) ok = false;
                break;
            }
        }
        // An unsized array counts the elements read: {1, 2, 3} gives 3.
        uint32_t count = type->count ? type->count : i;
        // Elements not given, and those left to runtime stores, still get zeroed space in the
        // image.
        ensureSize(image, size_t(offset) + size_t(count) * esize);
        return count;
    }
    if (type->kind == TypeKind::Struct || type->kind == TypeKind::Union) {
        StructInfo *info = type->structInfo;
        // Without braces a struct or union takes one whole compatible expression, which can only
        // become a runtime store.
        if (!accept('{')) {
            Operand value = assignment();
            if (value.form == OperandForm::None) {
                ok = false;
                return 0;
            }
            if (!typesCompatible(value.type, type)) {
                error("Illegal initialisation");
                ok = false;
                return 0;
            }
            if (staticMode) {
                error("Expected constant expression as an initialiser");
                ok = false;
                return 0;
            }
            stores.push_back({offset, type, std::move(value)});
            return 0;
        }
        // The whole object is zeroed first, so members without an initialiser stay zero.
        ensureSize(image, size_t(offset) + typeSize(type));
        size_t members = info ? info->names.size() : 0;
        // A union takes one initialiser, for its first member; with no struct info the limit is
        // zero, so any element is reported as too many before info is read.
        size_t limit = type->kind == TypeKind::Union ? std::min<size_t>(members, 1) : members;
        size_t i = 0;
        if (!accept('}')) {
            for (;;) {
                if (i >= limit) {
                    error("Too many initialisers");
                    ok = false;
                    skipBraces();
                    break;
                }
                walkInitialiser(info->types[i], offset + info->offsets[i], false, staticMode, image, stores, ok);
                ++i;
                if (!ok) {
                    skipBraces();
                    break;
                }
                if (accept(',')) {
                    if (accept('}')) break;
                    continue;
                }
                if (!expect('}', " }")) ok = false;
                break;
            }
        }
        return 0;
    }
    if (!isScalarKind(type->kind)) {
        error("Unknown initialiserXXX");
        ok = false;
        return 0;
    }
    // A scalar cannot take a braced initialiser; the message differs for the declared object and
    // for an element inside an aggregate.
    if (accept('{')) {
        error(topLevel ? "Illegal domain for initialisation" : "Ilegal array domain in initialisation");
        ok = false;
        skipBraces();
        return 0;
    }
    Operand value = assignment();
    if (value.form == OperandForm::None) {
        ok = false;
        return 0;
    }
    if (value.isLvalue()) emit_.load(value);
    std::optional<Value> known = value.knownAddress;
    if (value.isConstant()) {
        // A constant must still be constant after conversion to the target type, or nothing is
        // written.
        if (!convert(value, type, false) || !value.isConstant()) {
            ok = false;
            return 0;
        }
        writeScalar(image, offset, type, value.constant);
        return 0;
    }
    // In static mode a non-constant is only accepted when its address is known at compile time and
    // the target is a pointer or an integer.
    if (staticMode) {
        bool pointerTarget = type->kind == TypeKind::Pointer;
        bool pointerSource = value.type && value.type->kind == TypeKind::Pointer;
        if (!convert(value, type, false)) {
            ok = false;
            return 0;
        }
        if (known && (pointerTarget || isIntegerKind(type->kind))) {
            Value v = *known;
            // An integer target receives the address as a 32-bit int, without the bounds a safe
            // pointer keeps.
            if (!pointerTarget) v = intValue(int32_t(known->p.address));
            writeScalar(image, offset, type, v);
            return 0;
        }
        error(pointerTarget || pointerSource ? "Illegal initialization: illegal address operation"
                                             : "Expected constant expression as an initialiser");
        ok = false;
        return 0;
    }
    // In local mode any other scalar becomes a store run after the image is copied in.
    stores.push_back({offset, type, std::move(value)});
    return 0;
}

void ScriptParser::staticInitialiser(Symbol *s) {
    bool wasFileScope = fileScopeInitialiser_;
    // The flag is saved and restored, so a nested call leaves the outer value unchanged.
    fileScopeInitialiser_ = true;
    std::vector<unsigned char> image;
    std::vector<PendingStore> stores;
    bool ok = true;
    TypeNode *type = s->type;
    uint32_t count = walkInitialiser(type, 0, true, true, image, stores, ok);
    fileScopeInitialiser_ = wasFileScope;
    if (type->kind == TypeKind::Array && type->count == 0) {
        // An unsized array takes the counted length, at least 1: int a[] = {} becomes int[1].
        s->type = context_.types.arrayOf(type->next, std::max<uint32_t>(count, 1));
        type = s->type;
    }
    // Read before allocateStorage so a redefinition can be recorded for undo.
    bool existed = s->hasStorage;
    allocateStorage(s, nullptr);
    if (!ok || !s->hasStorage) return;
    uint32_t size = typeSize(type);
    // The image is padded to at least 16 bytes because a scalar cell is written as 16 raw bytes
    // below.
    ensureSize(image, std::max<size_t>(size, 16));
    if (isAggregateKind(type->kind)) {
        // An aggregate's global cell holds the address of its memory block, which receives the
        // image.
        uint32_t block = context_.globals[s->storage].p.address;
        unsigned char *dst = static_cast<unsigned char *>(context_.memory.at(block, size));
        if (!dst) return;
        if (existed) {
            std::vector<unsigned char> old(dst, dst + size);
            ScriptMemory *memory = &context_.memory;
            // The undo step keeps the old bytes by value and looks the block up again when run,
            // doing nothing if it is gone.
            context_.undoLog.push_back([memory, block, old]() {
                if (void *p = memory->at(block, uint32_t(old.size()))) std::memcpy(p, old.data(), old.size());
            });
        }
        std::memcpy(dst, image.data(), size);
        return;
    }
    Value &cell = context_.globals[s->storage];
    if (existed) {
        Value old = cell;
        GlobalCells *globals = &context_.globals;
        int32_t index = s->storage;
        context_.undoLog.push_back([globals, index, old]() { (*globals)[index] = old; });
    }
    // Bytes past the scalar's own size come from the zero padding of the image.
    std::memcpy(cell.bytes, image.data(), 16);
}

void ScriptParser::localInitialiser(Symbol *s, CodeBlock &out) {
    TypeNode *type = s->type;
    bool aggregate = isAggregateKind(type->kind);
    // Outside a function an array, or a braced struct or union, cannot be initialised here;
    // storage is still allocated and tokens are skipped toward the next ',' so the declarator list
    // can go on.
    if (aggregate && !function_ && (type->kind == TypeKind::Array || peek() == '{')) {
        error("Initialisation not supported for non scalar local types");
        allocateStorage(s, &out);
        skipTo(',');
        pushBack();
        return;
    }
    if (!aggregate) {
        // A scalar gets storage before its initialiser is parsed, so the initialiser can already
        // name the variable.
        allocateStorage(s, &out);
        Operand value = assignment();
        if (value.form == OperandForm::None) return;
        if (value.type && value.type->kind == TypeKind::Void) {
            error("Invalid assignment");
            return;
        }
        if (!convert(value, type, false)) return;
        Operand target = variableOperand(s);
        Operand result;
        emit_.store(target, value, result);
        out.append(std::move(result.code));
        return;
    }
    std::vector<unsigned char> image;
    std::vector<PendingStore> stores;
    bool ok = true;
    uint32_t count = walkInitialiser(type, 0, true, false, image, stores, ok);
    if (type->kind == TypeKind::Array && type->count == 0) {
        s->type = context_.types.arrayOf(type->next, std::max<uint32_t>(count, 1));
        type = s->type;
    }
    // An aggregate gets storage only after the walk, so naming it inside its own initialiser is
    // reported by variableOperand.
    allocateStorage(s, &out);
    if (!ok || !s->hasStorage) return;
    uint32_t size = typeSize(type);
    uint16_t loadBlock = isGlobalSymbol(s) ? OP_LDG_SP : OP_LDL_SP;
    image.resize(size, 0);
    // The block copy is emitted only when some byte is nonzero; an all-zero image emits no copy.
    if (std::any_of(image.begin(), image.end(), [](unsigned char b) { return b != 0; })) {
        out.emit(loadBlock, s->storage);
        Instruction &copy = out.emit(OP_INITCOPY, int32_t(size));
        const std::vector<unsigned char> *attached = out.attach(std::move(image));
        // The image is handed to out, and the copy instruction points at the attached bytes.
        setConstantPointer(copy, attached);
    }
    for (PendingStore &store : stores) {
        Operand target;
        target.form = OperandForm::Indirect;
        target.type = store.type;
        target.code.emit(loadBlock, s->storage);
        if (store.offset) target.code.emit(OP_ADDK_P).k.u = store.offset;
        // Whole-struct stores were type-checked during the walk and are not converted; a scalar
        // whose conversion fails stops the remaining stores.
        if (!isAggregateKind(store.type->kind) && !convert(store.value, store.type, false)) return;
        Operand result;
        emit_.store(target, store.value, result);
        out.append(std::move(result.code));
    }
}

}  // namespace tessary
