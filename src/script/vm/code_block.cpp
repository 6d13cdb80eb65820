/*
 * Builds instruction sequences for the VM. emit appends records stamped with the thread's current
 * source line. append joins two blocks and shifts each moved fixup's index by the receiving
 * block's old length. attach holds case tables and initialiser images through shared ownership, so
 * the raw pointers that instructions carry stay valid across appends. threadJumps runs over a
 * finished block and shortens chains of jumps in place.
 */
#include "script/vm/code_block.h"

namespace tessary {

const char *opcodeName(uint16_t op) {
    static const char *const names[] = {
#define TESSARY_OPCODE_NAME(name) #name,
        TESSARY_SCRIPT_OPCODES(TESSARY_OPCODE_NAME)
#undef TESSARY_OPCODE_NAME
    };
    // The names come from the same opcode list as the enum, so names[op] matches op; any value at
    // or past OP_COUNT gets "?".
    return op < OP_COUNT ? names[op] : "?";
}

bool isJumpOpcode(uint16_t op) { return op == OP_JUMP || isConditionalJump(op); }
bool isConditionalJump(uint16_t op) { return op == OP_JZ || op == OP_JNZ || op == OP_JZD || op == OP_JNZD; }

// The returned reference points into code_, so the next emit that grows the vector can invalidate
// it.
Instruction &CodeBlock::emit(uint16_t op, int32_t a, int32_t b) {
    Instruction ins;
    ins.op = op;
    ins.line = currentLine_;
    ins.a = a;
    ins.b = b;
    code_.push_back(ins);
    return code_.back();
}

Instruction &CodeBlock::emitConstant(const Value &k) {
    Instruction &ins = emit(OP_LOADK);
    ins.k = k;
    return ins;
}

void CodeBlock::append(CodeBlock &&other) {
    // Example: appending a 3-instruction block to a 10-instruction one moves a fixup at index 2 to
    // index 12.
    int32_t shift = size();
    code_.insert(code_.end(), other.code_.begin(), other.code_.end());
    for (auto &f : other.fixups_) {
        f.index += shift;
        fixups_.push_back(std::move(f));
    }
    // The shared pointers are copied across, so pointers handed out by either block's attach stay
    // valid.
    tables_.insert(tables_.end(), other.tables_.begin(), other.tables_.end());
    images_.insert(images_.end(), other.images_.begin(), other.images_.end());
    other.clear();
}

void CodeBlock::clear() {
    code_.clear();
    fixups_.clear();
    tables_.clear();
    images_.clear();
}

void CodeBlock::addFixup(CodeFixup::Kind kind, int32_t index, int32_t line, int32_t value, std::string name) {
    CodeFixup f;
    f.kind = kind;
    f.index = index;
    f.line = line;
    f.value = value;
    f.name = std::move(name);
    fixups_.push_back(std::move(f));
}

const SwitchTable *CodeBlock::attach(std::unique_ptr<SwitchTable> table) {
    std::shared_ptr<const SwitchTable> shared(std::move(table));
    tables_.push_back(shared);
    return shared.get();
}

const std::vector<unsigned char> *CodeBlock::attach(std::vector<unsigned char> image) {
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(image));
    images_.push_back(shared);
    return shared.get();
}

void CodeBlock::threadJumps() {
    const int32_t n = size();
    for (int32_t i = 0; i < n; ++i) {
        Instruction &ins = code_[size_t(i)];
        if (!isJumpOpcode(ins.op)) continue;
        // Follow chains, but never more steps than there are instructions (a jump cycle stays as it is).
        for (int32_t steps = 0; steps < n; ++steps) {
            int32_t target = i + ins.a;
            // An out-of-range target or a jump to itself stops the walk.
            if (target < 0 || target >= n || target == i) break;
            const Instruction &next = code_[size_t(target)];
            if (next.op != OP_JUMP && next.op != ins.op) break;
            int32_t newTarget = target + next.a;
            // A target that jumps to itself ends the chain. Example: JZ at 4 with a=3 lands on a
            // JUMP at 7 with a=5, so newTarget is 12 and ins.a becomes 8.
            if (newTarget == target) break;
            ins.a = newTarget - i;
        }
    }
}

}  // namespace tessary
