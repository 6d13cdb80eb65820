#pragma once
// The speed pass: replaces the stack code's most common shapes by superinstructions.

#include "script/vm/code_block.h"

#include <vector>

namespace tessary {

// `entry` marks the instructions that jumps or cases reach (see peephole.cpp); a sequence is replaced
// only when no jump enters it after its first instruction. Runs before the fused forms.
void selectSuperinstructions(CodeBlock &block, const std::vector<bool> &entry);

}  // namespace tessary
