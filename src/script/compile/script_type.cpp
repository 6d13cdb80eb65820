/*
 * Keeps the compiler's type nodes, struct and function descriptions in arenas and answers
 * questions about types: size, alignment, compatibility, pointer safety and a readable name.
 * TypeTable hands out raw pointers into vectors of unique_ptr, which stay valid as the vectors
 * grow, until rollBack truncates past a mark; basic nodes are cached per kind in separate storage
 * that rollBack leaves alone. Compatibility walks both declarator chains through next, recursing
 * into struct members and function parameters, with a set of struct pairs and a depth bound that
 * stop cycles.
 */
#include "script/compile/script_type.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tessary {

// Linear search; the first match wins and -1 means absent.
int StructInfo::memberIndex(const std::string &name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    return -1;
}

TypeNode *TypeTable::make(TypeKind kind, TypeNode *next, uint8_t flags) {
    auto node = std::make_unique<TypeNode>();
    node->kind = kind;
    node->next = next;
    node->flags = flags;
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

// The copy is shallow: it shares next and any struct or function info with the original.
TypeNode *TypeTable::copy(const TypeNode *node) {
    auto n = std::make_unique<TypeNode>(*node);
    nodes_.push_back(std::move(n));
    return nodes_.back().get();
}

// Set bits apply before clear bits, so a bit in both ends clear: flags 0x1, set 0x2, clear 0x1
// give 0x2. Unchanged flags return the node itself without copying.
TypeNode *TypeTable::withFlags(const TypeNode *node, uint8_t set, uint8_t clear) {
    uint8_t flags = uint8_t((node->flags | set) & ~clear);
    if (flags == node->flags) return const_cast<TypeNode *>(node);
    TypeNode *n = copy(node);
    n->flags = flags;
    return n;
}

// Each call makes a new node; equal pointer types are not shared.
TypeNode *TypeTable::pointerTo(TypeNode *target, bool unsafe, uint8_t flags) {
    return make(TypeKind::Pointer, target, uint8_t(flags | (unsafe ? kTypeUnsafe : 0)));
}

TypeNode *TypeTable::arrayOf(TypeNode *element, uint32_t count) {
    TypeNode *n = make(TypeKind::Array, element);
    n->count = count;
    return n;
}

StructInfo *TypeTable::makeStruct(bool isUnion, const std::string &tag) {
    structs_.push_back(std::make_unique<StructInfo>());
    structs_.back()->isUnion = isUnion;
    structs_.back()->tag = tag;
    return structs_.back().get();
}

FunctionInfo *TypeTable::makeFunction() {
    functions_.push_back(std::make_unique<FunctionInfo>());
    return functions_.back().get();
}

TypeNode *TypeTable::basic(TypeKind kind) {
    size_t i = size_t(kind);
    // One basic node per kind is made on first request and reused after that.
    if (!basics_[i]) {
        basicNodes_.push_back(std::make_unique<TypeNode>());
        basicNodes_.back()->kind = kind;
        basics_[i] = basicNodes_.back().get();
    }
    return basics_[i];
}

// Drops everything made after the mark, leaving pointers to it dangling; basic nodes are kept.
void TypeTable::rollBack(const Mark &m) {
    if (nodes_.size() > m.nodes) nodes_.resize(m.nodes);
    if (structs_.size() > m.structs) structs_.resize(m.structs);
    if (functions_.size() > m.functions) functions_.resize(m.functions);
}

uint32_t typeSize(const TypeNode *t) {
    if (!t) return 0;
    switch (t->kind) {
    case TypeKind::Char:
    case TypeKind::UChar: return 1;
    case TypeKind::Short:
    case TypeKind::UShort: return 2;
    case TypeKind::Int:
    case TypeKind::Enum:
    case TypeKind::UInt:
    case TypeKind::Long:
    case TypeKind::ULong:
    case TypeKind::Float: return 4;
    case TypeKind::LongLong:
    case TypeKind::Double: return 8;
    case TypeKind::Pointer: return (t->flags & kTypeUnsafe) ? 4 : 12;
    case TypeKind::Array: {
        uint64_t s = uint64_t(t->count) * typeSize(t->next);
        // The product is clamped rather than wrapped: 0x40000000 doubles give 2^33, returned as
        // 0xFFFFFFFF.
        return s > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(s);
    }
    case TypeKind::Struct:
    case TypeKind::Union: return t->structInfo ? t->structInfo->size : 0;
    // Void, function and other kinds have size 0, as does an unsized array.
    default: return 0;
    }
}

uint32_t typeAlignment(const TypeNode *t) {
    if (!t) return 0;
    switch (t->kind) {
    // Pointers align to 4 whatever their size; other scalars align to their own size.
    case TypeKind::Pointer: return 4;
    case TypeKind::Array: return typeAlignment(t->next);
    case TypeKind::Struct:
    case TypeKind::Union: return t->structInfo ? t->structInfo->alignment : 0;
    default: return typeSize(t);
    }
}

bool isUnsafePointer(const TypeNode *t) { return t && t->kind == TypeKind::Pointer && (t->flags & kTypeUnsafe); }
bool isReadOnly(const TypeNode *t) { return t && (t->flags & kTypeReadOnly); }

namespace {

bool isIntLike(TypeKind k) { return k == TypeKind::Int || k == TypeKind::Enum; }

bool narrowForVariadic(const TypeNode *t) {
    switch (t->kind) {
    case TypeKind::Char:
    case TypeKind::UChar:
    case TypeKind::Short:
    case TypeKind::UShort:
    case TypeKind::Float: return true;
    default: return false;
    }
}

// Struct pairs already under comparison or found compatible. The check is a conjunction, so a
// pair met again may be taken as compatible: any mismatch still fails the whole check, and each
// pair is compared once, however many members refer back to it.
using StructPairs = std::set<std::pair<const StructInfo *, const StructInfo *>>;

bool compatibleDepth(const TypeNode *a, const TypeNode *b, int depth, StructPairs &seen);

bool structsCompatible(const StructInfo *x, const StructInfo *y, int depth, StructPairs &seen) {
    if (x == y) return true;
    // Member names and types are compared in order; tags are not.
    if (!x || !y || x->names.size() != y->names.size()) return false;
    if (!seen.emplace(x, y).second) return true;
    for (size_t i = 0; i < x->names.size(); ++i)
        if (x->names[i] != y->names[i] || !compatibleDepth(x->types[i], y->types[i], depth + 1, seen)) return false;
    return true;
}

bool functionsCompatible(const TypeNode *a, const TypeNode *b, int depth, StructPairs &seen) {
    const FunctionInfo *fa = a->function, *fb = b->function;
    // Without parameter info on both sides, only the return types are compared.
    if (!fa || !fb) return fa == fb && compatibleDepth(a->next, b->next, depth + 1, seen);
    if (fa->variadic || fb->variadic) {
        // Only parameters both sides declare are compared pairwise; int f(int, ...) against g(int,
        // char) fails because char is narrow.
        size_t fixed = std::min(fa->params.size(), fb->params.size());
        for (size_t i = 0; i < fixed; ++i)
            if (!compatibleDepth(fa->params[i], fb->params[i], depth + 1, seen)) return false;
        // Arguments matching an ellipsis are promoted, so a narrow parameter on the other side cannot match.
        const FunctionInfo *plain = fa->variadic ? (fb->variadic ? nullptr : fb) : fa;
        if (plain)
            for (size_t i = fixed; i < plain->params.size(); ++i)
                if (narrowForVariadic(plain->params[i])) return false;
    } else {
        if (fa->params.size() != fb->params.size()) return false;
        for (size_t i = 0; i < fa->params.size(); ++i)
            if (!compatibleDepth(fa->params[i], fb->params[i], depth + 1, seen)) return false;
    }
    return compatibleDepth(a->next, b->next, depth + 1, seen);
}

bool compatibleDepth(const TypeNode *a, const TypeNode *b, int depth, StructPairs &seen) {
    // Deeply nested declarators are compared only to a bounded depth.
    if (depth > 64) return true;
    while (a && b) {
        if (a == b) return true;
        bool aPtr = isPointerLike(a->kind), bPtr = isPointerLike(b->kind);
        if (aPtr && bPtr) {
            // A pointer to void on either side matches any pointer-like type.
            if ((a->next && a->next->kind == TypeKind::Void) || (b->next && b->next->kind == TypeKind::Void))
                return true;
            a = a->next;
            b = b->next;
            continue;
        }
        if (isFunctionKind(a->kind) && isFunctionKind(b->kind)) return functionsCompatible(a, b, depth, seen);
        // Kinds must match, except that int and enum match each other.
        if (a->kind != b->kind && !(isIntLike(a->kind) && isIntLike(b->kind))) return false;
        if (a->kind == TypeKind::Struct || a->kind == TypeKind::Union)
            return structsCompatible(a->structInfo, b->structInfo, depth, seen);
        a = a->next;
        b = b->next;
    }
    // Chains of different length are incompatible.
    return a == b;
}

}  // namespace

bool typesCompatible(const TypeNode *a, const TypeNode *b) {
    // Each top-level call starts with an empty set of pairs.
    StructPairs seen;
    return compatibleDepth(a, b, 0, seen);
}

bool sameSafety(const TypeNode *a, const TypeNode *b) {
    int guard = 0;
    while (a && b && guard++ < 256) {
        // Pointers must agree on the unsafe flag unless either carries kTypeDecayed; the walk
        // stops at a function kind, so parameters are not checked, and the guard caps it at 256
        // links.
        if (a->kind == TypeKind::Pointer && b->kind == TypeKind::Pointer && !((a->flags | b->flags) & kTypeDecayed) &&
            (a->flags & kTypeUnsafe) != (b->flags & kTypeUnsafe))
            return false;
        if (isFunctionKind(a->kind) || isFunctionKind(b->kind)) return true;
        a = a->next;
        b = b->next;
    }
    return true;
}

std::string typeName(const TypeNode *t) {
    // The names are indexed by TypeKind value, so their order must follow the enum.
    static const char *const names[] = {"char",    "unsigned char", "short",   "unsigned short", "int",
                                        "enum",    "unsigned int",  "long",    "unsigned long",  "long long",
                                        "float",   "double",        "pointer", "void",           "struct",
                                        "union",   "reference",     "array",   "function",       "prototype",
                                        "builtin", "...",           "command", "at-address"};
    std::string out;
    int guard = 0;
    // Links are joined with " to ": a pointer to int[3] reads "pointer to array[3] to int"; at
    // most 32 links are named.
    for (; t && guard < 32; t = t->next, ++guard) {
        if (!out.empty()) out += " to ";
        if (t->kind == TypeKind::Pointer && (t->flags & kTypeUnsafe)) out += "unsafe ";
        out += names[size_t(t->kind)];
        if (t->kind == TypeKind::Array) out += "[" + std::to_string(t->count) + "]";
        if ((t->kind == TypeKind::Struct || t->kind == TypeKind::Union) && t->structInfo)
            out += " " + t->structInfo->tag;
    }
    return out;
}

}  // namespace tessary
