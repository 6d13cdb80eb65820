// String functions, number conversions and the environment. Every write first checks that the whole
// result fits below the destination's upper bound; a refused write reports and leaves memory untouched.
#include "script/library/c_library.h"
#include "script/library/c_library_access.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace tessary {

namespace {

void returnArgumentPointer(BuiltinCall &call, int argument) {
    SafePointer p = call.pointerArgument(argument);
    call.returnPointer(p.address, p.lower, p.upper);
}

// Writes `text` followed by `zeros` zero bytes at `at` within the destination `dst`, starting `offset`
// bytes in; nothing is written unless all of it fits.
bool writeChecked(ScriptLibraryAccess &access, const SafePointer &dst, uint64_t offset, std::string_view text,
                  uint64_t zeros) {
    // The whole extent from the destination start is checked at once. For strcat of "de" onto
    // "abc", offset 3 plus 2 plus 1 zero needs 6 bytes.
    unsigned char *p = access.span(dst, offset + text.size() + zeros);
    if (!p) {
        access.reportBeyond();
        return false;
    }
    // memmove allows the source text to overlap the destination, as when a string is copied within
    // its own buffer.
    std::memmove(p + offset, text.data(), text.size());
    std::memset(p + offset + text.size(), 0, size_t(zeros));
    return true;
}

void strcpyNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    writeChecked(access, call.pointerArgument(0), 0, access.text(call.pointerArgument(1)), 1);
    returnArgumentPointer(call, 0);
}

void strncpyNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    // Source text is read up to n bytes and the rest of the n bytes is zero-filled. n = 6 with
    // "abc" writes "abc" and three zeros; a source of n or more bytes writes exactly n bytes and
    // no terminator.
    uint32_t n = uint32_t(call.intArgument(2));
    std::string_view src = access.text(call.pointerArgument(1), n);
    writeChecked(access, call.pointerArgument(0), 0, src, n - src.size());
    returnArgumentPointer(call, 0);
}

// strcat and strncat: the destination's current text must end inside its bounds, and the joined text
// with its terminator must fit as well.
void concatenate(BuiltinCall &call, uint64_t limit) {
    ScriptLibraryAccess access(call);
    SafePointer dst = call.pointerArgument(0);
    // The current text's length is the offset where the tail is written, over the old terminator.
    std::string_view head = access.text(dst);
    std::string_view tail = access.text(call.pointerArgument(1), limit);
    writeChecked(access, dst, head.size(), tail, 1);
    returnArgumentPointer(call, 0);
}

// The largest 64-bit value as limit means the whole source text is appended.
void strcatNative(BuiltinCall &call) { concatenate(call, ~uint64_t(0)); }
void strncatNative(BuiltinCall &call) { concatenate(call, uint32_t(call.intArgument(2))); }

// Bytes compare as unsigned through memcmp. When one text is a prefix of the other, the shorter is
// less: "ab" against "abc" gives -1.
int compareTexts(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    int r = std::memcmp(a.data(), b.data(), n);
    if (r == 0) r = a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

void strcmpNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    call.returnInt(compareTexts(access.text(call.pointerArgument(0)), access.text(call.pointerArgument(1))));
}

void strncmpNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    uint32_t n = uint32_t(call.intArgument(2));
    // Both texts are cut to n first, so strncmp("abcd", "abcx", 3) gives 0.
    call.returnInt(compareTexts(access.text(call.pointerArgument(0), n), access.text(call.pointerArgument(1), n)));
}

void strchrNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    SafePointer s = call.pointerArgument(0);
    std::string_view text = access.text(s);
    char c = char(call.intArgument(1));
    size_t at = std::string_view::npos;
    // Searching for 0 finds the terminator's address, but only when it lies within the pointer's
    // room.
    if (c != 0)
        at = text.find(c);
    else if (text.size() < access.room(s))
        at = text.size();  // the terminator itself
    if (at == std::string_view::npos)
        call.returnPointer(0, 0, 0);
    else
        call.returnPointer(s.address + uint32_t(at), s.lower, s.upper);
}

void strlenNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    call.returnInt(int32_t(access.text(call.pointerArgument(0)).size()));
}

void strcspnNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    std::string_view s = access.text(call.pointerArgument(0));
    std::string_view reject = access.text(call.pointerArgument(1));
    // An empty reject set finds nothing, and the whole length is returned.
    size_t at = s.find_first_of(reject);
    call.returnInt(int32_t(at == std::string_view::npos ? s.size() : at));
}

int32_t saturatedLong(const std::string &text) {
    errno = 0;
    // strtoll itself saturates at the long long limits, and the clamp then saturates to 32 bits:
    // "99999999999" gives 2147483647 and "-99999999999" gives -2147483648.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

void atoiNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    call.returnInt(saturatedLong(std::string(access.text(call.pointerArgument(0)))));
}

void atofNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    // Text with no leading number gives 0.0.
    call.returnDouble(std::strtod(std::string(access.text(call.pointerArgument(0))).c_str(), nullptr));
}

// The value is copied into script memory, one block per variable name, replaced when the value changes.
NativeEntry getenvNative(const std::shared_ptr<CLibraryState> &state) {
    return [state](BuiltinCall &call) {
        ScriptLibraryAccess access(call);
        std::string name(access.text(call.pointerArgument(0)));
        // An empty name is refused without asking the host.
        const char *value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (!value) {
            call.returnPointer(0, 0, 0);
            return;
        }
        uint32_t size = uint32_t(std::strlen(value) + 1);
        MemoryItemTable &items = call.items();
        // operator[] creates a zero entry for a new name. Holding a reference lets the assignments
        // below update the map itself.
        uint32_t &block = state->environmentCopies[name];
        const MemoryItemTable::Item *item = block ? items.find(block) : nullptr;
        ScriptMemory &memory = call.memory();
        // The existing copy is reused only when its size and bytes still match the host's value.
        // Otherwise it is released and replaced, so the variable's earlier pointer no longer
        // designates a block.
        if (!item || item->size != size || std::memcmp(memory.raw(block), value, size) != 0) {
            if (item) items.release(block);
            // A kPermanent block is not a script heap block, so the script's free and realloc
            // cannot release it.
            block = items.allocate(size, MemoryItemTable::kPermanent);
            // A failed allocation leaves block at 0, so the next call for this name allocates
            // again.
            if (!block) {
                call.returnPointer(0, 0, 0);
                return;
            }
            // size includes the terminator, so the copy is a complete C string.
            std::memcpy(memory.raw(block), value, size);
        }
        call.returnPointer(block, block, block + size);
    };
}

// "NAME=value" sets a variable, "NAME" alone removes it.
void putenvNative(BuiltinCall &call) {
    ScriptLibraryAccess access(call);
    std::string text(access.text(call.pointerArgument(0)));
    size_t eq = text.find('=');
    // Without '=', substr takes the whole text as the name, so "HOME" unsets HOME, while "HOME="
    // sets it to an empty value.
    std::string name = text.substr(0, eq);
    if (name.empty()) {
        call.returnInt(-1);
        return;
    }
    // setenv's last argument 1 replaces any existing value.
    int r = eq == std::string::npos ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), text.c_str() + eq + 1, 1);
    call.returnInt(r == 0 ? 0 : -1);
}

}  // namespace

void addStringFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<CLibraryState> &state) {
    out.push_back({"atoi", "int atoi(const char *string);", atoiNative});
    out.push_back({"atof", "double atof(const char *string);", atofNative});
    // atol shares atoi's entry because both return through the 32-bit returnInt.
    out.push_back({"atol", "long atol(const char *string); ", atoiNative});
    out.push_back({"strcpy", "char *strcpy(char * dst, const char * src);", strcpyNative});
    out.push_back({"strncpy", "char *strncpy(char * dst, const char * src, size_t n);", strncpyNative});
    out.push_back({"strcat", "char *strcat(char * s1, const char * s2);", strcatNative});
    out.push_back({"strncat", "char *strncat(char * s1, const char *s2, size_t n);", strncatNative});
    out.push_back({"strcmp", "int strcmp(const char * s1, const char * s2);", strcmpNative});
    out.push_back({"strncmp", "int strncmp(const char * s1, const char *s2, size_t n);", strncmpNative});
    out.push_back({"strchr", "char *strchr(const char *s, int c);", strchrNative});
    out.push_back({"strlen", "size_t  strlen(const char *s);", strlenNative});
    out.push_back({"getenv", nullptr, getenvNative(state)});
    out.push_back({"putenv", nullptr, putenvNative});
    out.push_back({"strcspn", nullptr, strcspnNative});
}

}  // namespace tessary
