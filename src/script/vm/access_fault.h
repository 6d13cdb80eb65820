#pragma once
// The run-time message of a refused memory access, the same whether the VM or a builtin refuses it.

#include <cstdint>
#include <string>

#include "script/vm/script_memory.h"

namespace tessary {

// True when [address, address + length) lies inside the bounds and in committed script memory.
inline bool accessAllowed(uint32_t address, uint32_t lower, uint32_t upper, uint64_t length, uint64_t committedEnd) {
    uint64_t end = uint64_t(address) + length;
    return end <= upper && address >= lower && address >= ScriptMemory::kNullAreaEnd && end <= committedEnd;
}

// "READ" or "WRITE", then why: beyond the upper bound is tested first.
inline std::string accessFaultText(uint32_t address, uint32_t lower, uint32_t upper, uint64_t length,
                                   const char *access) {
    std::string text = access;
    if (uint64_t(address) + length > upper)
        text += ": attempted beyond allowed access area\n";
    else if (address < lower)
        text += ": attempted before allowed access area\n";
    else
        text += ": attempted access outside script memory\n";
    return text;
}

}  // namespace tessary
