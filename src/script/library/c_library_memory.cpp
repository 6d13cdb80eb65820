// Heap blocks and raw memory functions. Blocks come from the engine's tracked allocations, so a failed
// unit's blocks are rolled back with it; results carry the bounds of what they designate.
#include "script/library/c_library.h"
#include "script/library/c_library_access.h"
#include "script/library/c_library_division.h"

#include <algorithm>
#include <cstring>

namespace tessary {

namespace {

MemoryItemTable &itemsOf(BuiltinCall &call) { return call.items(); }

// A zero address gives a null pointer with empty bounds. Otherwise the bounds run from the block
// start to one past its last byte, so 16 bytes at 0x1000 gives upper 0x1010.
void returnBlock(BuiltinCall &call, uint32_t address, uint32_t size) {
    if (address == 0)
        call.returnPointer(0, 0, 0);
    else
        call.returnPointer(address, address, address + size);
}

// Taking a 64-bit size lets calloc's product be checked against the heap limit before the
// narrowing cast. Anything over the limit yields 0 without touching the table.
uint32_t allocateHeap(BuiltinCall &call, uint64_t size) {
    if (size > ScriptMemory::kHeapLimit) return 0;
    return itemsOf(call).allocate(uint32_t(size), MemoryItemTable::kScriptHeap);
}

// Only blocks a script allocated itself can be freed or resized: never the engine's own storage.
const MemoryItemTable::Item *heapBlock(BuiltinCall &call, uint32_t address) {
    const MemoryItemTable::Item *item = itemsOf(call).find(address);
    return item && item->tag == MemoryItemTable::kScriptHeap ? item : nullptr;
}

void mallocNative(BuiltinCall &call) {
    // A negative script int is reinterpreted as an unsigned size, so -1 becomes 4294967295, which
    // must then pass the heap limit.
    uint32_t size = uint32_t(call.intArgument(0));
    returnBlock(call, allocateHeap(call, size), size);
}

void callocNative(BuiltinCall &call) {
    // Multiplying in 64 bits keeps the product exact: 65536 * 65536 is 4294967296. In 32 bits that
    // would wrap to 0; here it is compared with the heap limit whole.
    uint64_t size = uint64_t(uint32_t(call.intArgument(0))) * uint32_t(call.intArgument(1));
    uint32_t address = allocateHeap(call, size);
    returnBlock(call, address, uint32_t(size));
}

void reallocNative(BuiltinCall &call) {
    SafePointer old = call.pointerArgument(0);
    uint32_t size = uint32_t(call.intArgument(1));
    // A null old pointer makes realloc behave as malloc.
    if (old.address == 0) {
        returnBlock(call, allocateHeap(call, size), size);
        return;
    }
    const MemoryItemTable::Item *item = heapBlock(call, old.address);
    // An address that is not a script heap block, or a size of 0, yields null. Only the second
    // case frees the block, so realloc(p, 0) releases p.
    if (!item || size == 0) {
        if (item) itemsOf(call).release(old.address);
        call.returnPointer(0, 0, 0);
        return;
    }
    // The old size is read before allocateHeap changes the item table, so the copy below does not
    // use item afterwards.
    uint32_t oldSize = item->size;
    uint32_t fresh = allocateHeap(call, size);
    // When the new allocation fails, the old block stays allocated and unchanged while null is
    // returned.
    if (fresh == 0) {
        call.returnPointer(0, 0, 0);
        return;
    }
    ScriptMemory &memory = call.memory();
    // Only the shorter length is copied: growing 8 bytes to 20 copies 8, and shrinking to 4 copies
    // 4.
    std::memcpy(memory.raw(fresh), memory.raw(old.address), std::min(oldSize, size));
    itemsOf(call).release(old.address);
    returnBlock(call, fresh, size);
}

void freeNative(BuiltinCall &call) {
    uint32_t address = call.pointerArgument(0).address;
    // Null pointers and addresses that are not script heap blocks are ignored without a report.
    if (address != 0 && heapBlock(call, address)) itemsOf(call).release(address);
}

void returnArgumentPointer(BuiltinCall &call, int argument) {
    SafePointer p = call.pointerArgument(argument);
    call.returnPointer(p.address, p.lower, p.upper);
}

// memcpy and memmove: both ends are checked; a refused copy writes nothing.
void copyNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    uint32_t count = uint32_t(call.intArgument(2));
    // The destination is set as the return value first, so every path, including a refused copy,
    // returns dest with its bounds.
    returnArgumentPointer(call, 0);
    // With a zero count no span is checked, so even a null destination is accepted without a
    // report.
    if (count == 0) return;
    unsigned char *dst = access.span(call.pointerArgument(0), count);
    unsigned char *src = access.span(call.pointerArgument(1), count);
    if (!dst || !src) {
        access.reportBeyond();
        return;
    }
    // memmove is used for both names, so overlapping ranges are copied correctly under memcpy as
    // well.
    std::memmove(dst, src, count);
}

void memcmpNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    uint32_t count = uint32_t(call.intArgument(2));
    // Zero bytes always compare equal, before either pointer is checked.
    if (count == 0) {
        call.returnInt(0);
        return;
    }
    const unsigned char *a = access.span(call.pointerArgument(0), count);
    const unsigned char *b = access.span(call.pointerArgument(1), count);
    if (!a || !b) {
        access.reportBeyond();
        call.returnInt(0);
        return;
    }
    int r = std::memcmp(a, b, count);
    // The host's memcmp sign is normalised to -1, 0 or 1.
    call.returnInt(r < 0 ? -1 : r > 0 ? 1 : 0);
}

void memsetNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    uint32_t count = uint32_t(call.intArgument(2));
    returnArgumentPointer(call, 0);
    if (count == 0) return;
    unsigned char *dst = access.span(call.pointerArgument(0), count);
    if (!dst) {
        access.reportBeyond();
        return;
    }
    // Only the low byte of c is used: memset(p, 0x141, n) fills with 0x41.
    std::memset(dst, call.intArgument(1) & 0xFF, count);
}

// div and ldiv hand back a pointer to their own static pair of ints, overwritten by the next call.
NativeEntry divisionNative(const std::shared_ptr<CLibraryState> &state, bool isLong) {
    // The lambda holds the shared state and picks the div or ldiv block once per call; both use
    // the same 32-bit division.
    return [state, isLong](BuiltinCall &call) {
        uint32_t block = isLong ? state->ldivResult : state->divResult;
        DivisionResult r = scriptDivide(call.intArgument(0), call.intArgument(1));
        // A null result from as means the static block cannot be addressed as ints, and null is
        // returned without dividing into memory.
        int32_t *pair = call.memory().as<int32_t>(block);
        if (!pair) {
            call.returnPointer(0, 0, 0);
            return;
        }
        int32_t values[2] = {r.quotient, r.remainder};
        std::memcpy(pair, values, sizeof(values));
        // The returned bounds cover exactly the two 4-byte ints, quotient first.
        call.returnPointer(block, block, block + 8);
    };
}

}  // namespace

// div and ldiv are registered without declaration text, unlike the other memory functions.
void addMemoryFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<CLibraryState> &state) {
    out.push_back({"malloc", "void *malloc(size_t size);", mallocNative});
    out.push_back({"calloc", "void *calloc(size_t num, size_t size);", callocNative});
    out.push_back({"realloc", "void *realloc(void *memblock, size_t size);", reallocNative});
    out.push_back({"free", "void free(void *memblock);", freeNative});
    out.push_back({"memcpy", "void *memcpy( void *dest, const void *src, size_t count );", copyNative});
    out.push_back({"memmove", "void *memmove( void *dest, const void *src, size_t count );", copyNative});
    out.push_back({"memcmp", "int memcmp( const void *buf1, const void *buf2, size_t count );", memcmpNative});
    out.push_back({"memset", "void *memset( void *dest, int c, size_t count );", memsetNative});
    out.push_back({"div", nullptr, divisionNative(state, false)});
    out.push_back({"ldiv", nullptr, divisionNative(state, true)});
}

}  // namespace tessary
