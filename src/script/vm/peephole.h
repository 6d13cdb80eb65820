#pragma once
// The peephole pass: fuses common instruction triples and pairs of a finished code block in place, after
// replacing the most common longer shapes by superinstructions (superinstructions.h).

#include "script/vm/code_block.h"

namespace tessary {

// Superinstructions first, then the fused triples, then the fused pairs. A fused instruction takes the
// first place of its sequence and the others become no-operations it skips, so no jump offset changes;
// a sequence that a jump or case enters after its first instruction is left alone. A block that was
// optimised already is left as it is. Does nothing while the pass is switched off.
void optimise(CodeBlock &block);

// On unless the environment variable TESSARY_NO_PEEPHOLE is set to something other than "0"; tests and
// the script program runner switch it off to compare results with and without fusion.
bool peepholeEnabled();
void setPeepholeEnabled(bool enabled);
// The superinstruction stage alone can be switched off, to run the fused forms on their own.
bool superinstructionsEnabled();
void setSuperinstructionsEnabled(bool enabled);

// True for the opcodes only this pass produces.
bool isFusedOpcode(uint16_t op);

}  // namespace tessary
