/*
 * Rewrites a compiled code block in place, replacing common instruction sequences with one
 * superinstruction each. A Selector walks the block from the front and, at each position, tries in
 * turn the member-operand forms, the single-pointer member uses, the binary forms and the
 * remaining shapes, then skips past what it fused. The fused instruction takes the sequence's
 * first slot and the rest are reset to a default Instruction, so the block keeps its size. A
 * sequence never runs across a position flagged in `entry` other than its first. Jump offsets
 * taken over from a swallowed jump are re-based on the fused slot.
 */
#include "script/vm/superinstructions.h"

namespace tessary {

namespace {

// Each item becomes OP_<name>, so these arrays hold the base opcodes in list order and a position
// in them is the operation index used in the opcode arithmetic below.
#define TESSARY_LIST(name, unusedA, unusedB) OP_##name,
constexpr uint16_t kArithOps[] = {TESSARY_SUPER_ARITH_OPS(TESSARY_LIST, , )};
constexpr uint16_t kCompareOps[] = {TESSARY_SUPER_COMPARE_OPS(TESSARY_LIST, , )};
// Operations with a member operand, in the order of their LM / PLM / MM and OPST forms.
constexpr uint16_t kMemberArithOps[] = {TESSARY_SUPER_MEMBER_ARITH_OPS(TESSARY_LIST, , )};
constexpr uint16_t kMemberCompareOps[] = {TESSARY_SUPER_MEMBER_COMPARE_OPS(TESSARY_LIST, , )};
#undef TESSARY_LIST

// Shape indices, in the order of the shape lists.
#define TESSARY_SHAPE(name, prefix, unused) prefix##name,
// Shape enumerators in list order, with the count last: A_LL is 0 and A_TKS is 12, so kArithShapes
// is 13; there are 11 comparison shapes, 3 member arithmetic shapes and 2 member comparison
// shapes.
enum ArithShape { TESSARY_SUPER_ARITH_SHAPES(TESSARY_SHAPE, A_, ) kArithShapes };
enum CompareShape { TESSARY_SUPER_COMPARE_SHAPES(TESSARY_SHAPE, C_, ) kCompareShapes };
enum MemberArithShape { TESSARY_SUPER_MEMBER_ARITH_SHAPES(TESSARY_SHAPE, M_, ) kMemberArithShapes };
enum MemberCompareShape { TESSARY_SUPER_MEMBER_COMPARE_SHAPES(TESSARY_SHAPE, MC_, ) kMemberCompareShapes };
#undef TESSARY_SHAPE

// Array length as a constant expression, so it can appear in static_asserts and constexpr locals.
template <size_t N>
constexpr int countOf(const uint16_t (&)[N]) {
    return int(N);
}

// The forms are found by arithmetic on the opcodes: each family must be one block, operation by operation.
static_assert(OP_LL_LT_I == OP_LL_ADD_I + countOf(kArithOps) * kArithShapes, "arithmetic forms are one block");
// 16 comparison operations times 11 shapes gives 176 forms after OP_LL_LT_I, and MOV_32 must come
// next; the 17 arithmetic operations times 13 shapes above give 221.
static_assert(OP_MOV_32 == OP_LL_LT_I + countOf(kCompareOps) * kCompareShapes, "comparison forms are one block");
// The member comparisons come before the member arithmetic in the opcode list; LMN must be shape 1
// so that LMZ + 1 reaches it.
static_assert(OP_LM_ADD_D == OP_LMZ_EQ_I + countOf(kMemberCompareOps) * kMemberCompareShapes &&
                  OP_LMN_EQ_I == OP_LMZ_EQ_I + int(MC_LMN),
              "member comparison forms are one block");
// 7 member operations times 3 shapes gives 21 forms, followed by the OPST forms; PLM and MM must
// sit at shape offsets 1 and 2.
static_assert(OP_OPST_ADD_D == OP_LM_ADD_D + countOf(kMemberArithOps) * kMemberArithShapes &&
                  OP_PLM_ADD_D == OP_LM_ADD_D + int(M_PLM) && OP_MM_ADD_D == OP_LM_ADD_D + int(M_MM),
              "member arithmetic forms are one block");
// OPST has one form per member operation, found as OP_OPST_ADD_D + k, so MDUP_32 follows after 7.
static_assert(OP_MDUP_32 == OP_OPST_ADD_D + countOf(kMemberArithOps), "one OPST form per member operation");
// Each P form of an element access lies as far from its plain form as the first one does.
constexpr int kPrefixedAddress = OP_PADDR_GL_32 - OP_ADDR_GL_32;
// The element access selection turns a plain form into its P form by adding a single distance,
// which only holds if every pair is the same distance apart.
static_assert(OP_PADDR_GL_I8 - OP_ADDR_GL_I8 == kPrefixedAddress &&
                  OP_PADDR_GL_U8 - OP_ADDR_GL_U8 == kPrefixedAddress &&
                  OP_PADDR_GL_F64 - OP_ADDR_GL_F64 == kPrefixedAddress &&
                  OP_PADDR_LL_32 - OP_ADDR_LL_32 == kPrefixedAddress &&
                  OP_PADDR_LL_I8 - OP_ADDR_LL_I8 == kPrefixedAddress &&
                  OP_PADDR_LL_U8 - OP_ADDR_LL_U8 == kPrefixedAddress &&
                  OP_PADDR_LL_F64 - OP_ADDR_LL_F64 == kPrefixedAddress,
              "element access forms and their P forms are in the same order");

// Linear search over a short list (at most 17 entries); -1 when op is absent.
int indexIn(const uint16_t *list, size_t n, uint16_t op) {
    for (size_t i = 0; i < n; ++i)
        if (list[i] == op) return int(i);
    return -1;
}

// The double operations among the lists; they decide whether a local operand must be loaded with
// LDL_F64 rather than LDL_32 and which local store may be folded in.
bool isDoubleOp(uint16_t op) {
    switch (op) {
    case OP_ADD_D:
    case OP_SUB_D:
    case OP_MUL_D:
    case OP_DIV_D:
    case OP_LT_D:
    case OP_LE_D:
    case OP_GT_D:
    case OP_GE_D:
    case OP_EQ_D:
    case OP_NE_D: return true;
    default: return false;
    }
}

// Holds the block by reference and rewrites it as it goes; jump-entry flags come from the caller
// and are only read.
class Selector {
public:
    Selector(CodeBlock &block, const std::vector<bool> &entry) : b_(block), entry_(entry), n_(block.size()) {}

    // n_ is fixed at construction and replace never changes the size, so this visits positions in
    // order and jumps past the slots a fused sequence has blanked; a result of 1 means nothing was
    // fused.
    void run() {
        for (int32_t i = 0; i < n_; ++i) {
            int32_t length = select(i);
            if (length > 1) i += length - 1;
        }
    }

private:
    // Opcode at j, or NOP past the end or where a jump enters (which ends every sequence there).
    uint16_t op(int32_t j, int32_t start) const {
        // The sequence's own first instruction may be a jump target; only an entry strictly inside
        // it stops the match. Reading past the end also yields NOP, so lookahead never leaves the
        // block.
        if (j >= n_ || (j > start && entry_[size_t(j)])) return OP_NOP;
        return b_[j].op;
    }
    bool bump1(int32_t j, int32_t start) const { return op(j, start) == OP_BUMP && b_[j].a == 1; }

    // No jump enters the blanked slots, because op() refused to match across an entry.
    void replace(int32_t at, int32_t length, const Instruction &fused) {
        b_[at] = fused;
        for (int32_t j = 1; j < length; ++j) b_[at + j] = Instruction{};
    }
    // The fused instruction keeps the source line of the sequence's first instruction and starts
    // with empty operands.
    Instruction make(uint16_t opcode, int32_t at) const {
        Instruction ins;
        ins.op = opcode;
        ins.line = b_[at].line;
        return ins;
    }

    // A member reached through a local pointer at j: LDL_SP p; [ADDK_P offset;] `load`. Returns its length.
    int32_t member(int32_t j, int32_t start, uint16_t load, int32_t &pointer, uint32_t &offset) const {
        // Example: LDL_SP 3; ADDK_P 8; LDI_32 gives pointer 3, offset 8 and length 3; without
        // ADDK_P the length is 2. On 0 the outputs may already be overwritten.
        if (op(j, start) != OP_LDL_SP) return 0;
        pointer = b_[j].a;
        offset = 0;
        int32_t q = j + 1;
        if (op(q, start) == OP_ADDK_P) {
            offset = b_[q].k.u;
            ++q;
        }
        return op(q, start) == load ? q + 1 - j : 0;
    }

    static int indexOfOp(const uint16_t *ops, size_t n, uint16_t op) { return indexIn(ops, n, op); }

    // Binary operations with a member operand: LM (local, member), PLM (the same after BUMP 1),
    // MM (member, member); local compared with member then a conditional jump.
    int32_t memberOperands(int32_t i) {
        const uint16_t *arith = kMemberArithOps;
        const uint16_t *compares = kMemberCompareOps;
        constexpr int kArith = countOf(kMemberArithOps), kCompares = countOf(kMemberCompareOps);
        // The first four operate on doubles.
        static_assert(kMemberArithOps[3] == OP_DIV_D && kMemberArithOps[4] == OP_ADD_I, "double forms first");
        const int32_t s = i;
        int32_t p1 = 0, p2 = 0;
        uint32_t off1 = 0, off2 = 0;
        // MM: member; BUMP 1; member; op
        for (uint16_t load : {OP_LDI_F64, OP_LDI_32}) {
            // MM is tried with double loads first, then 32-bit loads; both members must use the
            // same load.
            int32_t n1 = member(i, s, load, p1, off1);
            if (!n1 || !bump1(i + n1, s)) continue;
            int32_t n2 = member(i + n1 + 1, s, load, p2, off2);
            if (!n2) continue;
            int32_t at = i + n1 + 1 + n2;
            int k = indexOfOp(arith, kArith, op(at, s));
            // Indices 0 to 3 are the double operations, so a double load needs k below 4 and a
            // 32-bit load k of 4 or more.
            if (k < 0 || (load == OP_LDI_F64) != (k < 4)) continue;
            // Example: SUB_I is member operation 5, so its MM form is OP_LM_ADD_D + 5 x 3 + 2.
            Instruction f = make(uint16_t(OP_LM_ADD_D + k * kMemberArithShapes + M_MM), s);
            f.a = p1;
            f.b = p2;
            // Layout: a and b are the first and second pointers, k.w[0] the second member's
            // offset, k.w[1] the first's, and k.w[3] the number of instructions covered.
            f.k.w[0] = off2;
            f.k.w[1] = off1;
            f.k.w[3] = uint32_t(at + 1 - s);
            replace(s, at + 1 - s, f);
            return at + 1 - s;
        }
        // [BUMP 1;] local; BUMP 1; member; op  -- or local; BUMP 1; member; compare; JZ/JNZ
        bool pre = bump1(i, s);
        int32_t p = pre ? i + 1 : i;
        uint16_t local = op(p, s);
        // The local must be a 32-bit or double load followed by BUMP 1; the member load below has
        // to be of the same width.
        if ((local != OP_LDL_F64 && local != OP_LDL_32) || !bump1(p + 1, s)) return 0;
        int32_t n2 = member(p + 2, s, local == OP_LDL_F64 ? OP_LDI_F64 : OP_LDI_32, p2, off2);
        if (!n2) return 0;
        int32_t at = p + 2 + n2;
        int k = indexOfOp(arith, kArith, op(at, s));
        // Arithmetic first; an unmatched operation falls through to the compare-and-jump form.
        if (k >= 0 && (local == OP_LDL_F64) == (k < 4)) {
            Instruction f = make(uint16_t(OP_LM_ADD_D + k * kMemberArithShapes + (pre ? M_PLM : M_LM)), s);
            f.a = b_[p].a;
            f.b = p2;
            f.k.w[0] = off2;
            f.k.w[3] = uint32_t(at + 1 - s);
            replace(s, at + 1 - s, f);
            return at + 1 - s;
        }
        int c = indexOfOp(compares, kCompares, op(at, s));
        uint16_t jump = op(at + 1, s);
        // The compare-and-jump form exists only without the prefix, with a 32-bit local, followed
        // by JZ or JNZ.
        if (pre || local != OP_LDL_32 || c < 0 || (jump != OP_JZ && jump != OP_JNZ)) return 0;
        Instruction f = make(uint16_t(OP_LMZ_EQ_I + c * kMemberCompareShapes + (jump == OP_JNZ ? MC_LMN : MC_LMZ)), s);
        f.a = b_[p].a;
        f.b = p2;
        // The jump's offset is relative to its own slot; adding its distance from s re-bases it.
        // Example: s 10, jump at 16 with offset -12 gives -6, the same target slot 4, stored
        // wrapped in the unsigned field.
        f.c = uint32_t((at + 1 - s) + b_[at + 1].a);
        f.k.w[0] = off2;
        f.k.w[3] = uint32_t(at + 2 - s);
        replace(s, at + 2 - s, f);
        return at + 2 - s;
    }

    // Member shapes around a single pointer: p->m op= v (MDUP), `if (!p->m)` (MNULLZ).
    int32_t memberUses(int32_t i) {
        const int32_t s = i;
        if (op(i, s) != OP_LDL_SP) return 0;
        int32_t q = i + 1;
        uint32_t offset = 0;
        if (op(q, s) == OP_ADDK_P) {
            offset = b_[q].k.u;
            ++q;
        }
        // DUP 1 before the member load keeps the member's address on the stack under the loaded
        // value, the read half of p->m op= v.
        if (op(q, s) == OP_DUP && b_[q].a == 1 && (op(q + 1, s) == OP_LDI_32 || op(q + 1, s) == OP_LDI_F64)) {
            Instruction f = make(op(q + 1, s) == OP_LDI_32 ? OP_MDUP_32 : OP_MDUP_F64, s);
            f.a = b_[i].a;
            f.k.w[0] = offset;
            f.k.w[3] = uint32_t(q + 2 - s);
            replace(s, q + 2 - s, f);
            return q + 2 - s;
        }
        // Loading a pointer member, negating it and JZ jumps when the member is not null; c is the
        // JZ's target re-based as above.
        if (op(q, s) == OP_LDI_SP && op(q + 1, s) == OP_LNOT_P && op(q + 2, s) == OP_JZ) {
            Instruction f = make(OP_MNULLZ, s);
            f.a = b_[i].a;
            f.c = uint32_t((q + 2 - s) + b_[q + 2].a);
            f.k.w[0] = offset;
            f.k.w[3] = uint32_t(q + 3 - s);
            replace(s, q + 3 - s, f);
            return q + 3 - s;
        }
        return 0;
    }

    // Order matters: the member forms start with LDL_SP, which the member-load case in misc would
    // otherwise claim, taking for example the LDL_SP; LDI_SP prefix of an MNULLZ.
    int32_t select(int32_t i) {
        if (int32_t n = memberOperands(i)) return n;
        if (int32_t n = memberUses(i)) return n;
        if (int32_t n = binary(i)) return n;
        if (int32_t n = misc(i)) return n;
        return 1;
    }

    // A binary operation with its operands in locals or constants, optionally followed by a store
    // (arithmetic) or a conditional jump (comparisons).
    int32_t binary(int32_t i) {
        const int32_t start = i;
        bool pre = false;
        int32_t p = i;
        // Shape detection: operand 1 at p, BUMP at p+1, operand 2 at p+2, operation at p+3.
        enum { None, LL, LK, KL, TL, TK } shape = None;
        // The P prefix only counts if a full two-operand shape follows it; p then moves past it.
        if (bump1(p, start) && (op(p + 1, start) == OP_LDL_32 || op(p + 1, start) == OP_LDL_F64) &&
            bump1(p + 2, start) &&
            (op(p + 3, start) == OP_LDL_32 || op(p + 3, start) == OP_LDL_F64 || op(p + 3, start) == OP_LOADK)) {
            pre = true;
            ++p;
        }
        uint16_t o1 = op(p, start);
        // LL and LK need a local first; KL needs a constant first and has no P form.
        if ((o1 == OP_LDL_32 || o1 == OP_LDL_F64 || o1 == OP_LOADK) && bump1(p + 1, start)) {
            uint16_t o2 = op(p + 2, start);
            if (o1 != OP_LOADK && (o2 == OP_LDL_32 || o2 == OP_LDL_F64))
                shape = LL;
            else if (o1 != OP_LOADK && o2 == OP_LOADK)
                shape = LK;
            else if (o1 == OP_LOADK && (o2 == OP_LDL_32 || o2 == OP_LDL_F64) && !pre)
                shape = KL;
        }
        int32_t opAt;
        if (shape != None) {
            opAt = p + 3;
        } else if (!pre && bump1(p, start) && (op(p + 1, start) == OP_LDL_32 || op(p + 1, start) == OP_LDL_F64)) {
            shape = TL;
            opAt = p + 2;
        } else if (!pre && bump1(p, start) && op(p + 1, start) == OP_LOADK) {
            shape = TK;
            opAt = p + 2;
        } else {
            return 0;
        }
        uint16_t operation = op(opAt, start);
        bool isDouble = isDoubleOp(operation);
        uint16_t load = isDouble ? OP_LDL_F64 : OP_LDL_32;
        // Every local operand must be loaded in the operation's own family.
        auto loadsMatch = [&](int32_t j) { return op(j, start) == OP_LOADK || op(j, start) == load; };
        // A local loaded as 32-bit for a double operation, or the reverse, is left unfused.
        if (shape == LL || shape == LK || shape == KL) {
            if (!loadsMatch(p) || !loadsMatch(p + 2)) return 0;
        } else if (!loadsMatch(p + 1)) {
            return 0;
        }

        // The opcode is filled in once the family and shape are known.
        Instruction fused = make(OP_NOP, start);
        auto operands = [&]() {
            switch (shape) {
            case LL:
                fused.a = b_[p].a;
                fused.b = b_[p + 2].a;
                break;
            case LK:
                fused.a = b_[p].a;
                fused.k = b_[p + 2].k;
                break;
            case KL:
                fused.k = b_[p].k;
                fused.b = b_[p + 2].a;
                break;
            case TL: fused.b = b_[p + 1].a; break;
            case TK: fused.k = b_[p + 1].k; break;
            default: break;
            }
        };
        int ai = indexIn(kArithOps, sizeof(kArithOps) / sizeof(kArithOps[0]), operation);
        if (ai >= 0) {
            uint16_t store = isDouble ? OP_STL_F64 : OP_STL_32;
            bool stored = op(opAt + 1, start) == store;
            // TK without a store is left to the fused K3 form.
            if (shape == TK && !stored) return 0;  // the fused K3 form covers it
            // Only LL and LK have P forms.
            if (pre && shape != LL && shape != LK) return 0;
            int s;
            switch (shape) {
            case LL: s = pre ? (stored ? A_PLLS : A_PLL) : (stored ? A_LLS : A_LL); break;
            case LK: s = pre ? (stored ? A_PLKS : A_PLK) : (stored ? A_LKS : A_LK); break;
            case KL: s = stored ? A_KLS : A_KL; break;
            case TL: s = stored ? A_TLS : A_TL; break;
            default: s = A_TKS; break;
            }
            // Example: MUL_I is operation 2 and PLKS shape 7, giving OP_LL_ADD_I + 2 x 13 + 7.
            fused.op = uint16_t(OP_LL_ADD_I + ai * kArithShapes + s);
            operands();
            if (stored) fused.c = b_[opAt + 1].a;
            // Example: LLS without prefix has opAt = start + 3, so it covers 5 instructions.
            int32_t length = opAt + 1 + (stored ? 1 : 0) - start;
            replace(start, length, fused);
            return length;
        }
        int ci = indexIn(kCompareOps, sizeof(kCompareOps) / sizeof(kCompareOps[0]), operation);
        // Comparisons have no P or KL forms.
        if (ci < 0 || pre || shape == KL) return 0;
        uint16_t next = op(opAt + 1, start);
        bool jz = next == OP_JZ, jnz = next == OP_JNZ;
        // TK comparisons exist only with a following jump.
        if (shape == TK && !jz && !jnz) return 0;
        int s;
        switch (shape) {
        case LL: s = jz ? C_LLZ : jnz ? C_LLN : C_LL; break;
        case LK: s = jz ? C_LKZ : jnz ? C_LKN : C_LK; break;
        case TL: s = jz ? C_TLZ : jnz ? C_TLN : C_TL; break;
        default: s = jz ? C_TKZ : C_TKN; break;
        }
        fused.op = uint16_t(OP_LL_LT_I + ci * kCompareShapes + s);
        operands();
        if (jz || jnz)
            fused.c = (opAt + 1 - start) + b_[opAt + 1].a;  // the jump's target, seen from the fused instruction
        int32_t length = opAt + 1 + ((jz || jnz) ? 1 : 0) - start;
        replace(start, length, fused);
        return length;
    }

    int32_t misc(int32_t i) {
        const int32_t s = i;
        uint16_t o0 = op(i, s), o1 = op(i + 1, s);
        // i++ / i-- as a statement.
        if (o0 == OP_LDL_32 && bump1(i + 1, s) && op(i + 2, s) == OP_LDL_32 && b_[i + 2].a == b_[i].a &&
            (op(i + 3, s) == OP_ADDK_I || op(i + 3, s) == OP_SUBK_I) && op(i + 4, s) == OP_STL_32 &&
            b_[i + 4].a == b_[i].a && op(i + 5, s) == OP_BUMP && b_[i + 5].a == -1) {
            // Matches LDL_32 x; BUMP 1; LDL_32 x; ADDK_I or SUBK_I k; STL_32 x; BUMP -1. SUBK is
            // folded as an unsigned negation, so a step of 1 becomes 0xFFFFFFFF.
            Instruction f = make(OP_INC_32, s);
            f.a = b_[i].a;
            f.k.u = op(i + 3, s) == OP_ADDK_I ? b_[i + 3].k.u : 0u - b_[i + 3].k.u;
            replace(s, 6, f);
            return 6;
        }
        // Element address and element load: base; BUMP 1; index [; ADDK_I/SUBK_I k]; INDEX [; load [; STL]].
        bool pre = bump1(i, s) && (o1 == OP_LDG_SP || o1 == OP_LDL_SP);
        int32_t p = pre ? i + 1 : i;
        uint16_t base = op(p, s);
        // A pointer base from a global or local, then a 32-bit local index.
        if ((base == OP_LDG_SP || base == OP_LDL_SP) && bump1(p + 1, s) && op(p + 2, s) == OP_LDL_32) {
            int32_t q = p + 3;
            uint32_t indexOffset = 0;
            // A constant added to the index is folded in, negated for SUBK_I as above.
            if (op(q, s) == OP_ADDK_I || op(q, s) == OP_SUBK_I) {
                indexOffset = op(q, s) == OP_ADDK_I ? b_[q].k.u : 0u - b_[q].k.u;
                ++q;
            }
            if (op(q, s) == OP_INDEX) {
                bool global = base == OP_LDG_SP;
                uint16_t load = op(q + 1, s);
                uint16_t fusedOp = OP_NOP;
                // Length through INDEX; a fused load and store each add one.
                int32_t length = q + 1 - s;
                switch (load) {
                case OP_LDI_32: fusedOp = global ? OP_ADDR_GL_32 : OP_ADDR_LL_32; break;
                case OP_LDI_I8: fusedOp = global ? OP_ADDR_GL_I8 : OP_ADDR_LL_I8; break;
                case OP_LDI_U8: fusedOp = global ? OP_ADDR_GL_U8 : OP_ADDR_LL_U8; break;
                case OP_LDI_F64: fusedOp = global ? OP_ADDR_GL_F64 : OP_ADDR_LL_F64; break;
                default: break;
                }
                int32_t storeCell = 0;
                if (fusedOp != OP_NOP) {
                    ++length;
                    uint16_t store = op(q + 2, s);
                    // The store variant needs a matching local store and no prefix.
                    if (!pre &&
                        ((load == OP_LDI_32 && store == OP_STL_32) || (load == OP_LDI_F64 && store == OP_STL_F64))) {
                        fusedOp = load == OP_LDI_32 ? (global ? OP_ADDR_GL_32S : OP_ADDR_LL_32S)
                                                    : (global ? OP_ADDR_GL_F64S : OP_ADDR_LL_F64S);
                        storeCell = b_[q + 2].a;
                        ++length;
                    } else if (pre) {  // the P forms follow their plain ones
                        fusedOp = uint16_t(fusedOp + (OP_PADDR_GL_32 - OP_ADDR_GL_32));
                    }
                } else {
                    // No supported load follows, so only the address is computed.
                    fusedOp = global ? (pre ? OP_PADDR_GL : OP_ADDR_GL) : (pre ? OP_PADDR_LL : OP_ADDR_LL);
                }
                Instruction f = make(fusedOp, s);
                // Layout: a base, b index local, c INDEX's own operand, k.w[0] index offset,
                // k.w[2] store cell, k.w[3] length.
                f.a = b_[p].a;
                f.b = b_[p + 2].a;
                f.c = uint32_t(b_[q].a);
                f.k.w[0] = indexOffset;
                f.k.w[2] = uint32_t(storeCell);
                f.k.w[3] = uint32_t(length);
                replace(s, length, f);
                return length;
            }
        }
        // Member loads through a local pointer: LDL_SP; [ADDK_P off;] load.
        pre = bump1(i, s) && o1 == OP_LDL_SP;
        p = pre ? i + 1 : i;
        // Only reached when no element access matched here.
        if (op(p, s) == OP_LDL_SP) {
            int32_t q = p + 1;
            uint32_t offset = 0;
            if (op(q, s) == OP_ADDK_P) {
                offset = b_[q].k.u;
                ++q;
            }
            uint16_t fusedOp = OP_NOP;
            switch (op(q, s)) {
            case OP_LDI_32: fusedOp = pre ? OP_PLDM_32 : OP_LDM_32; break;
            case OP_LDI_F64: fusedOp = pre ? OP_PLDM_F64 : OP_LDM_F64; break;
            case OP_LDI_SP: fusedOp = pre ? OP_PLDM_SP : OP_LDM_SP; break;
            case OP_LDI_U8: fusedOp = pre ? OP_PLDM_U8 : OP_LDM_U8; break;
            case OP_LDI_I8: fusedOp = pre ? OP_PLDM_I8 : OP_LDM_I8; break;
            default: break;
            }
            if (fusedOp != OP_NOP) {
                Instruction f = make(fusedOp, s);
                f.a = b_[p].a;
                f.k.u = offset;
                // b carries the covered length, 2 or 3 with the prefix added.
                f.b = q + 1 - s;
                replace(s, f.b, f);
                return f.b;
            }
        }
        // Calls.
        if (bump1(i, s) && o1 == OP_LOADK && bump1(i + 2, s) && op(i + 3, s) == OP_RESERVE) {
            // BUMP 1; LOADK; BUMP 1; RESERVE becomes PCALLPREP with the constant and RESERVE's
            // operand.
            Instruction f = make(OP_PCALLPREP, s);
            f.k = b_[i + 1].k;
            f.b = b_[i + 3].a;
            replace(s, 4, f);
            return 4;
        }
        // Returning 2 keeps the RETURN from being considered again as the start of a sequence.
        if (o0 == OP_ADD_I && o1 == OP_RETURN) {
            b_[i] = make(OP_ADD_RET, s);  // the return stays in place
            return 2;
        }
        if (o0 == OP_LDL_32 && o1 == OP_SWITCH) {
            Instruction f = make(OP_SWITCH_L, s);
            f.a = b_[i].a;
            b_[i] = f;  // the switch stays in place and runs next
            return 2;
        }
        // The jump's offset is relative to the slot after the fused one, hence the 1.
        if (o0 == OP_LDL_SP && (o1 == OP_JNZ || o1 == OP_JZ)) {
            Instruction f = make(o1 == OP_JNZ ? OP_JNZ_LSP : OP_JZ_LSP, s);
            f.a = b_[i].a;
            f.c = uint32_t(1 + b_[i + 1].a);
            replace(s, 2, f);
            return 2;
        }
        {
            int k = indexIn(kMemberArithOps, size_t(countOf(kMemberArithOps)), o0);
            // An operation directly followed by an indirect store of its own width; the first four
            // member operations are doubles.
            if (k >= 0 && o1 == (k < 4 ? OP_STI_F64 : OP_STI_32)) {
                replace(s, 2, make(uint16_t(OP_OPST_ADD_D + k), s));
                return 2;
            }
        }
        if (o0 == OP_LOADK && bump1(i + 1, s) && op(i + 2, s) == OP_RESERVE) {
            Instruction f = make(OP_CALLPREP, s);
            f.k = b_[i].k;
            f.b = b_[i + 2].a;
            replace(s, 3, f);
            return 3;
        }
        // The whole LOADK is copied so its constant stays in k.
        if (o0 == OP_LOADK && (o1 == OP_CALL || o1 == OP_CALLB)) {
            Instruction f = b_[i];
            f.op = o1 == OP_CALL ? OP_LOADK_CALL : OP_LOADK_CALLB;
            b_[i] = f;  // the call itself stays in place and runs next
            return 2;
        }
        // Checked before the plain ARG forms, which require PUSHARG directly after the load.
        if (o0 == OP_LDL_32 && (op(i + 1, s) == OP_ADDK_I || op(i + 1, s) == OP_SUBK_I) && op(i + 2, s) == OP_PUSHARG) {
            Instruction f = make(OP_ARG_LK32, s);
            f.a = b_[i].a;
            f.k.u = op(i + 1, s) == OP_ADDK_I ? b_[i + 1].k.u : 0u - b_[i + 1].k.u;
            replace(s, 3, f);
            return 3;
        }
        if (o1 == OP_PUSHARG && (o0 == OP_LDL_32 || o0 == OP_LDL_F64 || o0 == OP_LDL_SP)) {
            Instruction f = make(o0 == OP_LDL_32 ? OP_ARG_L32 : o0 == OP_LDL_F64 ? OP_ARG_LF64 : OP_ARG_LSP, s);
            f.a = b_[i].a;
            replace(s, 2, f);
            return 2;
        }
        if (o1 == OP_RETURN && (o0 == OP_LDL_32 || o0 == OP_LDL_F64)) {
            Instruction f = make(o0 == OP_LDL_32 ? OP_RET_L32 : OP_RET_LF64, s);
            f.a = b_[i].a;
            b_[i] = f;  // the return stays in place
            return 2;
        }
        // Moves into locals.
        if ((o0 == OP_LDL_32 && o1 == OP_STL_32) || (o0 == OP_LDL_F64 && o1 == OP_STL_F64) ||
            (o0 == OP_LDL_SP && o1 == OP_STL_SP)) {
            Instruction f = make(o0 == OP_LDL_32 ? OP_MOV_32 : o0 == OP_LDL_F64 ? OP_MOV_F64 : OP_MOV_SP, s);
            f.a = b_[i].a;
            f.b = b_[i + 1].a;
            replace(s, 2, f);
            return 2;
        }
        if (o0 == OP_LOADK && (o1 == OP_STL_32 || o1 == OP_STL_F64)) {
            Instruction f = make(o1 == OP_STL_32 ? OP_SETK_32 : OP_SETK_F64, s);
            f.k = b_[i].k;
            f.b = b_[i + 1].a;
            replace(s, 2, f);
            return 2;
        }
        // Nothing matched; select then steps by one.
        return 0;
    }

    CodeBlock &b_;
    // Must have one flag per instruction, since op() indexes it for every position below n_.
    const std::vector<bool> &entry_;
    const int32_t n_;
};

}  // namespace

// Rewrites the block in place; its instruction count does not change.
void selectSuperinstructions(CodeBlock &block, const std::vector<bool> &entry) { Selector(block, entry).run(); }

}  // namespace tessary
