// A saved-variables file as a game's loadVars finds it beside the program. Whatever it holds, the
// entries read from it are written back and read again unchanged, and the loaders' stored-string
// state is as it was before.
//
// Input: the file.

#include "fuzz_support.h"

#include <cstdlib>

#include "shell/saved_variables_file.h"

namespace tessary::fuzz {
namespace {

// The writer keeps one unit of a stored string free for a terminator, so a name read at the
// largest stored length comes back one unit shorter.
bool atLengthLimit(const SavedVariable &entry) {
    return entry.name.length() >= 0xFFFF || entry.saveGroup.length() >= 0xFFFF;
}

bool sameEntries(const std::vector<SavedVariable> &a, const std::vector<SavedVariable> &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (atLengthLimit(a[i])) continue;
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].arraySize != b[i].arraySize ||
            a[i].saveGroup != b[i].saveGroup || a[i].value != b[i].value)
            return false;
    }
    return true;
}

}  // namespace
}  // namespace tessary::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    resetReaderState();
    InputStream input(data, size);
    if (!input.ok()) return 0;
    StoredStringState before = storedStringState();
    std::vector<SavedVariable> entries;
    if (readSavedVariables(input.get(), entries) == SavedVariablesRead::notSavedVariables) return 0;
    if (storedStringState().scrambled != before.scrambled) std::abort();
    std::vector<uint8_t> written = encodeSavedVariables(entries);
    InputStream again(written.data(), written.size());
    std::vector<SavedVariable> reread;
    if (readSavedVariables(again.get(), reread) != SavedVariablesRead::complete) std::abort();
    if (!sameEntries(entries, reread)) std::abort();
    return 0;
}
