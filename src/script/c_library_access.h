#pragma once
// How the C library's native functions reach script memory: every access is checked against the bounds
// the pointer argument carries and against the memory scripts may touch.

#include "script/script_function.h"
#include "script/script_memory.h"
#include "script/script_value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessary {

class ScriptLibraryAccess {
public:
    explicit ScriptLibraryAccess(BuiltinCall &call);

    // The bytes [p, p + length) when they lie inside the pointer's bounds and in script memory; else null.
    unsigned char *span(const SafePointer &p, uint64_t length) const;
    // Bytes from p up to its upper bound (or the end of script memory); 0 when p itself is not usable.
    uint64_t room(const SafePointer &p) const;
    // The zero-terminated text at p, cut at its upper bound when no terminator comes first.
    std::string_view text(const SafePointer &p) const;
    // As text(), at most `limit` characters (strncmp and friends never look further).
    std::string_view text(const SafePointer &p, uint64_t limit) const;

    // "Access beyond array\n" to the error sink.
    void reportBeyond() const;

    BuiltinCall &call() const { return call_; }
    ScriptMemory &memory() const { return memory_; }

private:
    BuiltinCall &call_;
    ScriptMemory &memory_;
};

inline SafePointer nullPointer() { return {}; }

} // namespace tessary
