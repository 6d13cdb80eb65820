#pragma once
// A growable run of instructions with the jumps still waiting for their targets.

#include "script/vm/instruction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessary {

// A jump or position whose target is only known later (labels, gotos, break, continue, case labels).
struct CodeFixup {
    enum Kind : uint8_t { Label, Goto, Break, Continue, Case, Default };
    Kind kind = Label;
    int32_t index = 0;  // instruction index inside the owning block
    int32_t line = 0;
    int32_t value = 0;  // case value
    std::string name;   // label name
};

// A case table: the default target, then (value, target) pairs sorted by value; targets are relative
// to the SWITCH instruction.
struct SwitchTable {
    int32_t defaultOffset = 0;
    std::vector<std::pair<int32_t, int32_t>> cases;
};

class CodeBlock {
public:
    int32_t size() const { return int32_t(code_.size()); }
    bool empty() const { return code_.empty(); }
    Instruction &operator[](int32_t i) { return code_[size_t(i)]; }
    const Instruction &operator[](int32_t i) const { return code_[size_t(i)]; }
    const Instruction *data() const { return code_.data(); }
    Instruction &back() { return code_.back(); }

    Instruction &emit(uint16_t op, int32_t a = 0, int32_t b = 0);
    Instruction &emitConstant(const Value &k);
    // Appends another block, moving its fixups and attachments along.
    void append(CodeBlock &&other);
    void clear();

    // Jump helpers: offsets are relative to the jump instruction.
    int32_t emitJump(uint16_t op) {
        emitStructural(op);
        return size() - 1;
    }
    void patchJumpTo(int32_t jumpIndex, int32_t target) { code_[size_t(jumpIndex)].a = target - jumpIndex; }

    std::vector<CodeFixup> &fixups() { return fixups_; }
    void addFixup(CodeFixup::Kind kind, int32_t index, int32_t line = 0, int32_t value = 0, std::string name = {});

    // Side data that instructions point at (case tables, initial images); owned here so pointers stay valid.
    const SwitchTable *attach(std::unique_ptr<SwitchTable> table);
    const std::vector<unsigned char> *attach(std::vector<unsigned char> image);

    // Redirects jumps whose target is an unconditional jump, or a conditional jump of the same kind.
    void threadJumps();

    // Source line stamped on every emitted instruction: the line of the statement being compiled.
    static void setCurrentLine(int32_t line) { currentLine_ = uint16_t(line < 0 ? 0 : line > 65535 ? 65535 : line); }
    static uint16_t currentLine() { return currentLine_; }
    // An instruction the compiler adds on its own (jumps of control structures, returns at the end).
    Instruction &emitStructural(uint16_t op, int32_t a = 0, int32_t b = 0) {
        Instruction &ins = emit(op, a, b);
        ins.line = 0;
        return ins;
    }

    // Frame needs when this block is a function body or a unit's top-level code.
    int32_t frameCells = 0;
    int32_t aggregateBytes = 0;
    // Script memory and global cells that live as long as this code (string literals, statics).
    std::vector<uint32_t> ownedItems;
    std::vector<int32_t> ownedCells;

private:
    std::vector<Instruction> code_;
    std::vector<CodeFixup> fixups_;
    std::vector<std::shared_ptr<const SwitchTable>> tables_;
    std::vector<std::shared_ptr<const std::vector<unsigned char>>> images_;
    static inline thread_local uint16_t currentLine_ = 0;
};

bool isJumpOpcode(uint16_t op);
bool isConditionalJump(uint16_t op);

}  // namespace tessary
