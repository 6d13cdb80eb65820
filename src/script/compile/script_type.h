#pragma once
// Script types: singly linked chains of TypeNodes, each describing one level.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessary {

class CodeBlock;
struct TypeNode;

enum class TypeKind : uint8_t {
    Char,
    UChar,
    Short,
    UShort,
    Int,
    Enum,
    UInt,
    Long,
    ULong,
    LongLong,
    Float,
    Double,
    Pointer,
    Void,
    Struct,
    Union,
    LvalueRef,
    Array,
    DefinedFunction,
    DeclaredFunction,
    BuiltinFunction,
    Ellipsis,
    HostCommand,
    AtAddress,
};

enum TypeFlag : uint8_t {
    kTypeConstant = 1,  // the operand holds a compile-time constant
    kTypeReadOnly = 2,  // const object, or const pointer level
    kTypeUnsafe = 4,    // pointer level without bounds
    kTypeShared = 8,    // payload belongs to another chain
    kTypeDecayed = 16,  // pointer made from an array: it carries bounds, so either safety accepts it
};

struct StructInfo {
    std::vector<std::string> names;
    std::vector<uint32_t> offsets;
    std::vector<TypeNode *> types;
    uint32_t size = 0;
    uint32_t alignment = 1;
    bool complete = false;
    bool isUnion = false;
    std::string tag;
    int memberIndex(const std::string &name) const;
};

struct FunctionInfo {
    std::vector<TypeNode *> params;
    std::vector<std::string> paramNames;
    std::vector<int> paramLines;
    std::vector<bool> paramRegister;
    bool variadic = false;
    bool voidList = false;  // declared with (void)
    bool returnsStruct = false;
};

struct TypeNode {
    TypeKind kind = TypeKind::Int;
    uint8_t flags = 0;
    uint32_t count = 0;  // array element count (0: size unknown)
    StructInfo *structInfo = nullptr;
    FunctionInfo *function = nullptr;
    TypeNode *next = nullptr;
};

// Owns every node, struct and function record; what a failed unit created is dropped again.
class TypeTable {
public:
    TypeNode *make(TypeKind kind, TypeNode *next = nullptr, uint8_t flags = 0);
    TypeNode *copy(const TypeNode *node);  // one level
    TypeNode *withFlags(const TypeNode *node, uint8_t set, uint8_t clear = 0);
    TypeNode *pointerTo(TypeNode *target, bool unsafe, uint8_t flags = 0);
    TypeNode *arrayOf(TypeNode *element, uint32_t count);
    StructInfo *makeStruct(bool isUnion, const std::string &tag);
    FunctionInfo *makeFunction();

    // Basic singletons (never read-only, never constant).
    TypeNode *basic(TypeKind kind);

    struct Mark {
        size_t nodes, structs, functions;
    };
    Mark mark() const { return {nodes_.size(), structs_.size(), functions_.size()}; }
    void rollBack(const Mark &m);
    size_t count() const { return nodes_.size(); }

private:
    std::vector<std::unique_ptr<TypeNode>> nodes_;
    std::vector<std::unique_ptr<StructInfo>> structs_;
    std::vector<std::unique_ptr<FunctionInfo>> functions_;
    TypeNode *basics_[32] = {};
    std::vector<std::unique_ptr<TypeNode>> basicNodes_;
};

uint32_t typeSize(const TypeNode *t);
uint32_t typeAlignment(const TypeNode *t);

inline bool isIntegerKind(TypeKind k) { return k <= TypeKind::LongLong; }
inline bool isFloatingKind(TypeKind k) { return k == TypeKind::Float || k == TypeKind::Double; }
inline bool isArithmeticKind(TypeKind k) { return k <= TypeKind::Double; }
inline bool isUnsignedKind(TypeKind k) {
    return k == TypeKind::UChar || k == TypeKind::UShort || k == TypeKind::UInt || k == TypeKind::ULong;
}
inline bool isFunctionKind(TypeKind k) {
    return k == TypeKind::DefinedFunction || k == TypeKind::DeclaredFunction || k == TypeKind::BuiltinFunction;
}
inline bool isPointerLike(TypeKind k) { return k == TypeKind::Pointer || k == TypeKind::Array; }
inline bool isAggregateKind(TypeKind k) {
    return k == TypeKind::Struct || k == TypeKind::Union || k == TypeKind::Array;
}
inline bool isScalarKind(TypeKind k) { return isArithmeticKind(k) || k == TypeKind::Pointer; }

bool isUnsafePointer(const TypeNode *t);
bool isReadOnly(const TypeNode *t);

// Same type under the engine's compatibility rules (enum ~ int, structs by shape, void * matches).
bool typesCompatible(const TypeNode *a, const TypeNode *b);
// Every pointer level agrees on safe versus unsafe.
bool sameSafety(const TypeNode *a, const TypeNode *b);

std::string typeName(const TypeNode *t);  // for debugging and disassembly

}  // namespace tessary
