#pragma once
// The virtual machine's instruction record and opcode set.

#include "script/vm/fused_opcodes.h"
#include "script/vm/script_value.h"
#include "script/vm/super_opcodes.h"

#include <cstdint>
#include <cstring>

namespace tessary {

// Families: I signed 32-bit (char, short, int, enum, long, long long), U unsigned 32-bit,
// D double, P pointer. G/L name the global and the frame segment of variable access.
// The peephole pass's own opcodes (fused forms, superinstructions) stay at the end of the list.
// clang-format off
#define TESSARY_SCRIPT_OPCODES(X)                                                                   \
    X(NOP) X(HALT) X(BUMP) X(DUP) X(SWAP) X(JUMP) X(JZ) X(JNZ) X(JZD) X(JNZD) X(SWITCH) X(INDEX)             \
    X(SETJMP) X(LONGJMP) X(PUSHARG) X(PUSHARGF) X(LOADK) X(ALLOC) X(FREE) X(INITCOPY)               \
    X(COPYSTRUCT) X(FRAME) X(ENTER) X(LEAVE) X(RESERVE) X(CALL) X(CALLB) X(RETURN)                  \
    X(LDG_I8) X(LDG_U8) X(LDG_I16) X(LDG_U16) X(LDG_32) X(LDG_F32) X(LDG_F64) X(LDG_SP) X(LDG_UP)   \
    X(LDG_AT)                                                                                       \
    X(LDL_I8) X(LDL_U8) X(LDL_I16) X(LDL_U16) X(LDL_32) X(LDL_F32) X(LDL_F64) X(LDL_SP) X(LDL_UP)   \
    X(LDL_AT)                                                                                       \
    X(STG_8) X(STG_16) X(STG_32) X(STG_F32) X(STG_F64) X(STG_SP)                                    \
    X(STL_8) X(STL_16) X(STL_32) X(STL_F32) X(STL_F64) X(STL_SP)                                    \
    X(ADDRG) X(ADDRL) X(LAGG)                                                                       \
    X(LDI_I8) X(LDI_U8) X(LDI_I16) X(LDI_U16) X(LDI_32) X(LDI_F32) X(LDI_F64) X(LDI_SP) X(LDI_UP)   \
    X(STI_8) X(STI_16) X(STI_32) X(STI_F32) X(STI_F64) X(STI_SP) X(STI_UP)                          \
    X(ADDK_I) X(SUBK_I) X(ADDK_D) X(SUBK_D) X(ADDK_P) X(SUBK_P)                                     \
    X(ADD_I) X(SUB_I) X(MUL_I) X(DIV_I) X(DIV_U) X(MOD_I) X(MOD_U) X(NEG_I)                         \
    X(AND) X(OR) X(XOR) X(SHL) X(SHR_I) X(SHR_U) X(COMPL)                                           \
    X(LT_I) X(LE_I) X(GT_I) X(GE_I) X(LT_U) X(LE_U) X(GT_U) X(GE_U) X(EQ_I) X(NE_I)                 \
    X(TOBOOL_I) X(LNOT_I)                                                                           \
    X(ADD_D) X(SUB_D) X(MUL_D) X(DIV_D) X(NEG_D)                                                    \
    X(LT_D) X(LE_D) X(GT_D) X(GE_D) X(EQ_D) X(NE_D) X(TOBOOL_D) X(LNOT_D)                           \
    X(ADD_P) X(SUB_P) X(DIFF_P) X(EQ_P) X(NE_P) X(LT_P) X(LE_P) X(GT_P) X(GE_P)                     \
    X(TOBOOL_P) X(LNOT_P)                                                                           \
    X(I2D) X(U2D) X(D2I) X(D2F) X(MASK8) X(MASK16) X(I2P)                                          \
    TESSARY_FUSED_OPCODES(X) TESSARY_SUPER_OPCODES(X)
// clang-format on

enum Opcode : uint16_t {
#define TESSARY_OPCODE_ENUM(name) OP_##name,
    TESSARY_SCRIPT_OPCODES(TESSARY_OPCODE_ENUM)
#undef TESSARY_OPCODE_ENUM
        OP_COUNT
};

const char *opcodeName(uint16_t op);

// One instruction: the opcode and the source line, two 32-bit operands and a 16-byte constant operand.
// Jump offsets are relative to the jump itself; variable operands are cell indices (negative for parameters).
struct Instruction {
    uint16_t op = OP_NOP;
    uint16_t line = 0;
    int32_t a = 0;
    int32_t b = 0;
    uint32_t c = 0;
    Value k{};
};
static_assert(sizeof(Instruction) == 32, "instructions are kept compact");

// Some instructions keep the address of what they work on (a switch table, an initialiser image,
// the type of a unit's last expression) in their constant operand.
template <typename T>
void setConstantPointer(Instruction &ins, const T *pointer) {
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    std::memcpy(ins.k.bytes, &address, sizeof address);
}

template <typename T>
const T *constantPointer(const Instruction &ins) {
    std::uintptr_t address;
    std::memcpy(&address, ins.k.bytes, sizeof address);
    return reinterpret_cast<const T *>(address);
}

}  // namespace tessary
