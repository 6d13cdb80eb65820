#pragma once
// How the C library's native functions reach script memory: every access is checked against the bounds
// the pointer argument carries and against the memory scripts may touch.

#include "script/vm/script_function.h"
#include "script/vm/script_memory.h"
#include "script/vm/script_value.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tessary {

class ScriptLibraryAccess {
public:
    explicit ScriptLibraryAccess(BuiltinCall &call) : call_(call), memory_(call.memory()) {}

    // The bytes [p, p + length) when they lie inside the pointer's bounds and in script memory; else null.
    unsigned char *span(const SafePointer &p, uint64_t length) const {
        if (p.address < p.lower || uint64_t(p.address) + length > p.upper) return nullptr;
        if (length == 0) return memory_.accessible(p.address, 0) ? memory_.raw(p.address) : nullptr;
        return length <= 0xFFFFFFFFu ? static_cast<unsigned char *>(memory_.at(p.address, uint32_t(length))) : nullptr;
    }
    // Bytes from p up to its upper bound (or the end of script memory); 0 when p itself is not usable.
    uint64_t room(const SafePointer &p) const {
        uint64_t end = std::min<uint64_t>(p.upper, memory_.committedEnd());
        if (p.address < p.lower || p.address < ScriptMemory::kNullAreaEnd || p.address >= end) return 0;
        return end - p.address;
    }
    // The zero-terminated text at p, cut at its upper bound when no terminator comes first.
    std::string_view text(const SafePointer &p) const { return text(p, ~uint64_t(0)); }
    // As text(), at most `limit` characters (strncmp and friends never look further).
    std::string_view text(const SafePointer &p, uint64_t limit) const {
        uint64_t available = std::min(room(p), limit);
        if (available == 0) return {};
        const char *start = reinterpret_cast<const char *>(memory_.raw(p.address));
        const void *end = std::memchr(start, 0, size_t(available));
        return std::string_view(start, end ? size_t(static_cast<const char *>(end) - start) : size_t(available));
    }

    // "Access beyond array\n" to the error sink.
    void reportBeyond() const;
    // The bytes of a `length`-byte READ or WRITE through p, or null after the VM's own message for a
    // refused access; the run then ends, as it does when the VM refuses one.
    unsigned char *checked(const SafePointer &p, uint64_t length, const char *access) const;

    BuiltinCall &call() const { return call_; }
    ScriptMemory &memory() const { return memory_; }

private:
    BuiltinCall &call_;
    ScriptMemory &memory_;
};

inline SafePointer nullPointer() { return {}; }

}  // namespace tessary
