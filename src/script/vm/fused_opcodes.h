#pragma once
// Opcodes of the fused instructions the peephole pass makes. Each behaves exactly like the sequence it
// replaces and skips the no-operations that sequence leaves behind.
//
// K3_op: `BUMP 1`, load-constant, op  ->  op applied to top with the instruction's constant (skips two).
// K2_op: load-constant, op            ->  op applied to second with the constant, then down one (skips one).
// For the STI_ forms the op is an indirect store: the constant is stored through the address.
// BUMPK: `BUMP n`, load constant. LDxB_32 / LDxB_UP: load variable, `BUMP n`. LDxUP_I32: load unsafe
// pointer variable, 4-byte load through it. JLEZ_I: `<=` then JZ. LDI_F64_ARG: double load, PUSHARG.

// The operations that have both constant forms, by the name of their plain opcode.
// clang-format off
#define TESSARY_FUSED_PLAIN_OPS(X)                                                                            \
    X(ADD_I) X(SUB_I) X(MUL_I) X(DIV_I) X(DIV_U) X(MOD_I) X(MOD_U) X(AND) X(OR) X(XOR) X(SHL) X(SHR_I) X(SHR_U)\
    X(LT_I) X(LE_I) X(GT_I) X(GE_I) X(LT_U) X(LE_U) X(GT_U) X(GE_U) X(EQ_I) X(NE_I) X(ADD_D) X(SUB_D) X(MUL_D)\
    X(DIV_D) X(LT_D) X(LE_D) X(GT_D) X(GE_D) X(EQ_D) X(NE_D) X(ADD_P) X(SUB_P) X(EQ_P) X(NE_P) X(LT_P) X(LE_P)\
    X(GT_P) X(GE_P) X(STI_8) X(STI_16) X(STI_32) X(STI_F32) X(STI_F64) X(STI_SP) X(STI_UP)

#define TESSARY_FUSED_OPCODES(X)                                                                              \
    X(K3_ADD_I) X(K3_SUB_I) X(K3_MUL_I) X(K3_DIV_I) X(K3_DIV_U) X(K3_MOD_I) X(K3_MOD_U) X(K3_AND) X(K3_OR)    \
    X(K3_XOR) X(K3_SHL) X(K3_SHR_I) X(K3_SHR_U) X(K3_LT_I) X(K3_LE_I) X(K3_GT_I) X(K3_GE_I) X(K3_LT_U)        \
    X(K3_LE_U) X(K3_GT_U) X(K3_GE_U) X(K3_EQ_I) X(K3_NE_I) X(K3_ADD_D) X(K3_SUB_D) X(K3_MUL_D) X(K3_DIV_D)    \
    X(K3_LT_D) X(K3_LE_D) X(K3_GT_D) X(K3_GE_D) X(K3_EQ_D) X(K3_NE_D) X(K3_ADD_P) X(K3_SUB_P) X(K3_EQ_P)      \
    X(K3_NE_P) X(K3_LT_P) X(K3_LE_P) X(K3_GT_P) X(K3_GE_P) X(K3_STI_8) X(K3_STI_16) X(K3_STI_32) X(K3_STI_F32)\
    X(K3_STI_F64) X(K3_STI_SP) X(K3_STI_UP)                                                                   \
    X(K2_ADD_I) X(K2_SUB_I) X(K2_MUL_I) X(K2_DIV_I) X(K2_DIV_U) X(K2_MOD_I) X(K2_MOD_U) X(K2_AND) X(K2_OR)    \
    X(K2_XOR) X(K2_SHL) X(K2_SHR_I) X(K2_SHR_U) X(K2_LT_I) X(K2_LE_I) X(K2_GT_I) X(K2_GE_I) X(K2_LT_U)        \
    X(K2_LE_U) X(K2_GT_U) X(K2_GE_U) X(K2_EQ_I) X(K2_NE_I) X(K2_ADD_D) X(K2_SUB_D) X(K2_MUL_D) X(K2_DIV_D)    \
    X(K2_LT_D) X(K2_LE_D) X(K2_GT_D) X(K2_GE_D) X(K2_EQ_D) X(K2_NE_D) X(K2_ADD_P) X(K2_SUB_P) X(K2_EQ_P)      \
    X(K2_NE_P) X(K2_LT_P) X(K2_LE_P) X(K2_GT_P) X(K2_GE_P) X(K2_STI_8) X(K2_STI_16) X(K2_STI_32) X(K2_STI_F32)\
    X(K2_STI_F64) X(K2_STI_SP) X(K2_STI_UP)                                                                   \
    X(BUMPK) X(LDGB_32) X(LDLB_32) X(LDGB_UP) X(LDLB_UP) X(LDGUP_I32) X(LDLUP_I32) X(JLEZ_I) X(LDI_F64_ARG)
// clang-format on
