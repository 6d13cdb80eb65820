#pragma once
// Opcodes of the superinstructions the speed pass makes out of the stack code's common shapes. Like the
// fused forms they take the first place of the sequence they replace and skip the no-operations left behind.
//
// Binary operations, by shape (L a local 32-bit or double variable, K the instruction's constant, T top):
//   LL  load a; BUMP 1; load b; op          LK  load a; BUMP 1; load constant; op
//   KL  load constant; BUMP 1; load b; op    TL  BUMP 1; load b; op
//   TK  BUMP 1; load constant; op (the fused K3 form, here only with a suffix)
// A leading P is a `BUMP 1` before the shape; the suffix S is a following store into a local variable,
// Z and N a following JZ or JNZ. M is a member loaded through a local pointer (p->m: the pointer, an
// optional ADDK_P of the member offset, a load); OPST is an operation followed by an indirect store.
//
// The families of operation x shape are generated from the two lists, operation by operation, so that
// the speed pass finds a form at (first of the family) + (operation index) x (shapes) + (shape index) and
// adding an operation or a shape cannot shift another form. Every list calls X(ITEM, A, B), passing A and
// B through, so that two lists can be crossed.

// clang-format off
#define TESSARY_SUPER_ARITH_OPS(X, A, B)                                                                     \
    X(ADD_I, A, B) X(SUB_I, A, B) X(MUL_I, A, B) X(DIV_I, A, B) X(DIV_U, A, B) X(MOD_I, A, B) X(MOD_U, A, B) \
    X(AND, A, B) X(OR, A, B) X(XOR, A, B) X(SHL, A, B) X(SHR_I, A, B) X(SHR_U, A, B) X(ADD_D, A, B)         \
    X(SUB_D, A, B) X(MUL_D, A, B) X(DIV_D, A, B)
#define TESSARY_SUPER_ARITH_SHAPES(X, A, B)                                                                  \
    X(LL, A, B) X(LLS, A, B) X(PLL, A, B) X(PLLS, A, B) X(LK, A, B) X(LKS, A, B) X(PLK, A, B) X(PLKS, A, B) \
    X(KL, A, B) X(KLS, A, B) X(TL, A, B) X(TLS, A, B) X(TKS, A, B)
#define TESSARY_SUPER_COMPARE_OPS(X, A, B)                                                                   \
    X(LT_I, A, B) X(LE_I, A, B) X(GT_I, A, B) X(GE_I, A, B) X(LT_U, A, B) X(LE_U, A, B) X(GT_U, A, B)       \
    X(GE_U, A, B) X(EQ_I, A, B) X(NE_I, A, B) X(LT_D, A, B) X(LE_D, A, B) X(GT_D, A, B) X(GE_D, A, B)       \
    X(EQ_D, A, B) X(NE_D, A, B)
#define TESSARY_SUPER_COMPARE_SHAPES(X, A, B)                                                                \
    X(LL, A, B) X(LLZ, A, B) X(LLN, A, B) X(LK, A, B) X(LKZ, A, B) X(LKN, A, B) X(TL, A, B) X(TLZ, A, B)    \
    X(TLN, A, B) X(TKZ, A, B) X(TKN, A, B)
// clang-format on
// Operations with a member operand (LM local and member, PLM the same after BUMP 1, MM two members), and
// the operations an OPST form stores through an address.
// clang-format off
#define TESSARY_SUPER_MEMBER_ARITH_OPS(X, A, B)                                                              \
    X(ADD_D, A, B) X(SUB_D, A, B) X(MUL_D, A, B) X(DIV_D, A, B) X(ADD_I, A, B) X(SUB_I, A, B) X(MUL_I, A, B)
// clang-format on
#define TESSARY_SUPER_MEMBER_ARITH_SHAPES(X, A, B) X(LM, A, B) X(PLM, A, B) X(MM, A, B)
// A local compared with a member, then JZ (LMZ) or JNZ (LMN).
// clang-format off
#define TESSARY_SUPER_MEMBER_COMPARE_OPS(X, A, B)                                                            \
    X(EQ_I, A, B) X(NE_I, A, B) X(LT_I, A, B) X(LE_I, A, B) X(GT_I, A, B) X(GE_I, A, B)
// clang-format on
#define TESSARY_SUPER_MEMBER_COMPARE_SHAPES(X, A, B) X(LMZ, A, B) X(LMN, A, B)

// SHAPE_OP, handed to Y.
#define TESSARY_SUPER_NAME(shape, op, Y) Y(shape##_##op)
#define TESSARY_SUPER_ARITH_ROW(op, Y, unused) TESSARY_SUPER_ARITH_SHAPES(TESSARY_SUPER_NAME, op, Y)
#define TESSARY_SUPER_COMPARE_ROW(op, Y, unused) TESSARY_SUPER_COMPARE_SHAPES(TESSARY_SUPER_NAME, op, Y)
#define TESSARY_SUPER_MEMBER_ARITH_ROW(op, Y, unused) TESSARY_SUPER_MEMBER_ARITH_SHAPES(TESSARY_SUPER_NAME, op, Y)
// clang-format off
#define TESSARY_SUPER_MEMBER_COMPARE_ROW(op, Y, unused)                                                      \
    TESSARY_SUPER_MEMBER_COMPARE_SHAPES(TESSARY_SUPER_NAME, op, Y)
// clang-format on
#define TESSARY_SUPER_OPST(op, Y, unused) Y(OPST_##op)

// clang-format off
#define TESSARY_SUPER_OPCODES(X)                                                                             \
    TESSARY_SUPER_ARITH_OPS(TESSARY_SUPER_ARITH_ROW, X, )                                                    \
    TESSARY_SUPER_COMPARE_OPS(TESSARY_SUPER_COMPARE_ROW, X, )                                                \
    X(MOV_32) X(MOV_F64) X(MOV_SP) X(SETK_32) X(SETK_F64) X(INC_32) X(ADDR_GL) X(ADDR_LL) X(PADDR_GL)       \
    X(PADDR_LL) X(ADDR_GL_32) X(ADDR_GL_I8) X(ADDR_GL_U8) X(ADDR_GL_F64) X(ADDR_LL_32) X(ADDR_LL_I8)        \
    X(ADDR_LL_U8) X(ADDR_LL_F64) X(PADDR_GL_32) X(PADDR_GL_I8) X(PADDR_GL_U8) X(PADDR_GL_F64)              \
    X(PADDR_LL_32) X(PADDR_LL_I8) X(PADDR_LL_U8) X(PADDR_LL_F64) X(LDM_32) X(LDM_F64) X(LDM_SP) X(LDM_U8)  \
    X(LDM_I8) X(PLDM_32) X(PLDM_F64) X(PLDM_SP) X(PLDM_U8) X(PLDM_I8) X(LOADK_CALL) X(LOADK_CALLB)         \
    X(ARG_L32) X(ARG_LK32) X(ARG_LF64) X(ARG_LSP) X(CALLPREP) X(RET_L32) X(RET_LF64) X(ADDR_GL_32S)         \
    X(ADDR_LL_32S) X(ADDR_GL_F64S) X(ADDR_LL_F64S) X(SWITCH_L)                                              \
    TESSARY_SUPER_MEMBER_COMPARE_OPS(TESSARY_SUPER_MEMBER_COMPARE_ROW, X, )                                  \
    TESSARY_SUPER_MEMBER_ARITH_OPS(TESSARY_SUPER_MEMBER_ARITH_ROW, X, )                                      \
    TESSARY_SUPER_MEMBER_ARITH_OPS(TESSARY_SUPER_OPST, X, )                                                  \
    X(MDUP_32) X(MDUP_F64) X(JNZ_LSP) X(JZ_LSP) X(MNULLZ) X(PCALLPREP) X(ADD_RET)
// clang-format on
