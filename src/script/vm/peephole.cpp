/*
 * Rewrites a compiled block so it needs fewer dispatches. It first finds every instruction that a
 * jump or a switch table can land on. Then superinstruction selection, three-instruction constant
 * fusion and two-instruction fusion each replace short runs that no entry point splits. A fused
 * instruction takes the first slot and the rest become NOPs, so indices and relative jump offsets
 * stay valid. The pass is on unless TESSARY_NO_PEEPHOLE is set to a non-empty value other than
 * "0".
 */
#include "script/vm/peephole.h"

#include "script/vm/superinstructions.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace tessary {

namespace {

bool initialSetting() {
    const char *v = std::getenv("TESSARY_NO_PEEPHOLE");
    // Unset, empty or "0" leaves the pass on; any other value, such as "1", turns it off.
    return !v || !*v || std::strcmp(v, "0") == 0;
}

bool enabled = initialSetting();
bool superEnabled = true;

// The fused opcode for a constant operation, or OP_NOP when `op` has no constant form.
uint16_t constantForm(uint16_t op, bool triple) {
    // All three tables are expanded from the same list in the same order, so index i in plain
    // matches index i in triples and pairs.
    static const uint16_t plain[] = {
#define TESSARY_PLAIN(name) OP_##name,
        TESSARY_FUSED_PLAIN_OPS(TESSARY_PLAIN)
#undef TESSARY_PLAIN
    };
    static const uint16_t triples[] = {
#define TESSARY_TRIPLE(name) OP_K3_##name,
        TESSARY_FUSED_PLAIN_OPS(TESSARY_TRIPLE)
#undef TESSARY_TRIPLE
    };
    static const uint16_t pairs[] = {
#define TESSARY_PAIR(name) OP_K2_##name,
        TESSARY_FUSED_PLAIN_OPS(TESSARY_PAIR)
#undef TESSARY_PAIR
    };
    for (size_t i = 0; i < sizeof(plain) / sizeof(plain[0]); ++i)
        if (plain[i] == op) return triple ? triples[i] : pairs[i];
    return OP_NOP;
}

// Instructions that execution can reach from somewhere other than the instruction before them.
std::vector<bool> entryPoints(const CodeBlock &block) {
    const int32_t n = block.size();
    // One extra slot lets a jump to the position just past the end be marked without going out of
    // range.
    std::vector<bool> entry(size_t(n) + 1, false);
    auto mark = [&](int32_t target) {
        if (target >= 0 && target <= n) entry[size_t(target)] = true;
    };
    for (int32_t i = 0; i < n; ++i) {
        const Instruction &ins = block[i];
        if (isJumpOpcode(ins.op)) {
            mark(i + ins.a);
        } else if (ins.op == OP_SWITCH) {
            const SwitchTable *table = constantPointer<SwitchTable>(ins);
            // A SWITCH with no table contributes no targets.
            if (!table) continue;
            mark(i + table->defaultOffset);
            for (const auto &c : table->cases) mark(i + c.second);
        }
    }
    return entry;
}

// The constant a fused instruction carries: INDEX folds its scale into the constant.
Value fusedConstant(const Instruction &load, const Instruction &operation) {
    Value k = load.k;
    // Example: LOADK 3 followed by INDEX with a=8 yields the constant 24, which is then applied as
    // a pointer addition.
    if (operation.op == OP_INDEX) k.u = load.k.u * uint32_t(operation.a);
    return k;
}

// INDEX with a constant is a pointer addition of the scaled constant.
uint16_t operationOf(const Instruction &ins) { return ins.op == OP_INDEX ? uint16_t(OP_ADD_P) : ins.op; }

void fuse(CodeBlock &block, int32_t at, int32_t length, uint16_t op) {
    block[at].op = op;
    // The trailing slots become default NOPs instead of being removed, so no offsets elsewhere
    // shift.
    for (int32_t i = 1; i < length; ++i) block[at + i] = Instruction{};
}

void fuseTriples(CodeBlock &block, const std::vector<bool> &entry) {
    for (int32_t i = 0; i + 2 < block.size(); ++i) {
        Instruction &bump = block[i];
        const Instruction &load = block[i + 1];
        const Instruction &operation = block[i + 2];
        // Only the load and the operation must not be entry points; the BUMP may be a target,
        // because the fused instruction sits in its slot.
        if (bump.op != OP_BUMP || bump.a != 1 || load.op != OP_LOADK || entry[size_t(i) + 1] || entry[size_t(i) + 2])
            continue;
        uint16_t fused = constantForm(operationOf(operation), true);
        if (fused == OP_NOP) continue;
        bump.k = fusedConstant(load, operation);
        fuse(block, i, 3, fused);
        // Skips the two slots that are now NOPs.
        i += 2;
    }
}

// The fused form of the pair (first, second), or OP_NOP.
uint16_t pairForm(const Instruction &first, const Instruction &second) {
    switch (first.op) {
    case OP_LOADK: return constantForm(operationOf(second), false);
    case OP_BUMP: return second.op == OP_LOADK ? uint16_t(OP_BUMPK) : uint16_t(OP_NOP);
    case OP_LDG_32: return second.op == OP_BUMP ? uint16_t(OP_LDGB_32) : uint16_t(OP_NOP);
    case OP_LDL_32: return second.op == OP_BUMP ? uint16_t(OP_LDLB_32) : uint16_t(OP_NOP);
    case OP_LDG_UP:
        return second.op == OP_BUMP     ? uint16_t(OP_LDGB_UP)
               : second.op == OP_LDI_32 ? uint16_t(OP_LDGUP_I32)
                                        : uint16_t(OP_NOP);
    case OP_LDL_UP:
        return second.op == OP_BUMP     ? uint16_t(OP_LDLB_UP)
               : second.op == OP_LDI_32 ? uint16_t(OP_LDLUP_I32)
                                        : uint16_t(OP_NOP);
    case OP_LE_I: return second.op == OP_JZ ? uint16_t(OP_JLEZ_I) : uint16_t(OP_NOP);
    case OP_LDI_F64: return second.op == OP_PUSHARG ? uint16_t(OP_LDI_F64_ARG) : uint16_t(OP_NOP);
    default: return OP_NOP;
    }
}

void fusePairs(CodeBlock &block, const std::vector<bool> &entry) {
    for (int32_t i = 0; i + 1 < block.size(); ++i) {
        Instruction &first = block[i];
        const Instruction &second = block[i + 1];
        // The first instruction may be a jump target, but the second may not: execution arriving
        // there would miss the fused first half.
        if (entry[size_t(i) + 1]) continue;
        uint16_t fused = pairForm(first, second);
        if (fused == OP_NOP) continue;
        switch (fused) {
        case OP_BUMPK:  // bump count in b, constant from the load
            // The BUMP's count is copied into b before the slot's opcode changes.
            first.b = first.a;
            first.k = second.k;
            break;
        case OP_LDGB_32:
        case OP_LDLB_32:
        case OP_LDGB_UP:
        // second.a is the BUMP's count.
        case OP_LDLB_UP: first.b = second.a; break;
        case OP_JLEZ_I:  // the jump's target, seen from the fused instruction
            // Example: LE_I at 10 and JZ at 11 with a=4 target 15; the fused instruction at 10
            // gets a=5, which still lands on 15.
            first.a = 1 + second.a;
            break;
        case OP_LDGUP_I32:
        case OP_LDLUP_I32:
        case OP_LDI_F64_ARG: break;
        // The remaining cases are load-constant-then-operation pairs: the constant is first's own,
        // scaled when the operation is INDEX.
        default: first.k = fusedConstant(first, second); break;
        }
        fuse(block, i, 2, fused);
        i += 1;
    }
}

}  // namespace

bool peepholeEnabled() { return enabled; }
void setPeepholeEnabled(bool on) { enabled = on; }
bool superinstructionsEnabled() { return superEnabled; }
void setSuperinstructionsEnabled(bool on) { superEnabled = on; }

// The fused and superinstruction opcodes come after every plain opcode, starting at K3_ADD_I, so a
// single range test covers both.
bool isFusedOpcode(uint16_t op) { return op >= OP_K3_ADD_I && op < OP_COUNT; }

void optimise(CodeBlock &block) {
    // A block of fewer than two instructions has nothing to fuse.
    if (!enabled || block.size() < 2) return;
    // Fused jumps keep their targets in their own fields: a second pass could not see them.
    for (int32_t i = 0; i < block.size(); ++i)
        if (isFusedOpcode(block[i].op)) return;
    // The entry points are computed once, before any rewrite, and the same vector is passed to all
    // three stages.
    std::vector<bool> entry = entryPoints(block);
    if (superEnabled) selectSuperinstructions(block, entry);
    // Triples run before pairs, so a `BUMP 1`, load, op run becomes one K3 instruction instead of
    // being taken as a BUMPK pair.
    fuseTriples(block, entry);
    fusePairs(block, entry);
}

}  // namespace tessary
