/*
 * Gives native calls a view of script memory in which each access is checked against the bounds
 * carried by the pointer argument and against committed script memory. Text reads stop at the
 * first zero byte or at the last usable byte.
 */
#include "script/c_library_access.h"

#include "script/script_engine.h"
#include "script/script_engine_core.h"

#include <algorithm>
#include <cstring>

namespace tessary {

ScriptLibraryAccess::ScriptLibraryAccess(BuiltinCall &call) : call_(call), memory_(call.engine().memory()) {}

uint64_t ScriptLibraryAccess::room(const SafePointer &p) const {
    // For address 0x1000 with upper bound 0x1010 inside committed memory, room is 16; an address
    // in the null area or below the lower bound gets 0.
    uint64_t end = std::min<uint64_t>(p.upper, memory_.committedEnd());
    if (p.address < p.lower || p.address < ScriptMemory::kNullAreaEnd || p.address >= end)
        return 0;
    return end - p.address;
}

unsigned char *ScriptLibraryAccess::span(const SafePointer &p, uint64_t length) const {
    if (p.address < p.lower || uint64_t(p.address) + length > p.upper)
        return nullptr;
    // A zero-length span still needs an accessible address.
    if (length == 0)
        return memory_.accessible(p.address, 0) ? memory_.raw(p.address) : nullptr;
    return length <= 0xFFFFFFFFu ? static_cast<unsigned char *>(memory_.at(p.address, uint32_t(length))) : nullptr;
}

std::string_view ScriptLibraryAccess::text(const SafePointer &p) const { return text(p, ~uint64_t(0)); }

std::string_view ScriptLibraryAccess::text(const SafePointer &p, uint64_t limit) const {
    uint64_t available = std::min(room(p), limit);
    if (available == 0)
        return {};
    const char *start = reinterpret_cast<const char *>(memory_.raw(p.address));
    const void *end = std::memchr(start, 0, size_t(available));
    size_t length = end ? size_t(static_cast<const char *>(end) - start) : size_t(available);
    return std::string_view(start, length);
}

void ScriptLibraryAccess::reportBeyond() const { call_.engine().core().diagnostics.message("Access beyond array\n"); }

} // namespace tessary
