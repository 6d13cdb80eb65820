#pragma once
// The saved-variables file: a marker, a count and one entry per variable (name, type, array size,
// value size, save group, the size again, the value bytes). It is always read and written with the
// newest stored-string layout, scrambled, whatever game is loaded.

#include <SDL/SDL.h>

#include <cstdint>
#include <vector>

#include "data/rt_string.h"
#include "data/stream.h"

namespace tessary {

constexpr uint32_t kSavedVariablesMarker = 29;
constexpr size_t kMaxSavedVariables = 0xFFFF;

struct SavedVariable {
    RtString name;
    uint8_t type = 0;
    int32_t arraySize = 0;
    RtString saveGroup;
    std::vector<uint8_t> value;
};

// Sets the one layout saved-variables files use, and puts back the loaders' state afterwards.
class SavedVariablesNameLayout {
public:
    SavedVariablesNameLayout();
    ~SavedVariablesNameLayout();
    SavedVariablesNameLayout(const SavedVariablesNameLayout &) = delete;
    SavedVariablesNameLayout &operator=(const SavedVariablesNameLayout &) = delete;

private:
    StoredStringState saved_;
};

enum class SavedVariablesRead { notSavedVariables, complete, damaged };

// The entries up to the end, or up to the first one that is truncated or whose two sizes disagree
// (damaged): the file is outside data and never trusted further than that.
SavedVariablesRead readSavedVariables(SDL_RWops *in, std::vector<SavedVariable> &entries);
// The whole file for at most kMaxSavedVariables entries.
std::vector<uint8_t> encodeSavedVariables(const std::vector<SavedVariable> &entries);

}  // namespace tessary
