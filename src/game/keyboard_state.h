#pragma once
// The player's own keyboard state: keys held, the last key, the two remap tables and the key names.
// Game logic reads this, never SDL's own key state, so replayed input acts exactly like real input.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/keyed_table.h"

namespace tessary {

// SDL's key symbols plus sixteen handheld buttons, 400..415.
constexpr int kKeyCount = 417;
constexpr int kFirstHandheldKey = 400;
constexpr int kHandheldKeyCount = 16;

// SDL's name of the key, or the handheld button's name; "unknown key" for anything else.
std::string keyName(int key);
// The key a person means by `name`: SDL's name with its spaces written as '_' or left out
// ("left_shift", "leftshift"), the short forms of the modifier keys ("lshift", "rctrl"), or a key
// code number. -1 when nothing matches. Letter case does not matter.
int keyByName(std::string_view name);

class KeyboardState {
public:
    using RemapTable = KeyedTable<uint32_t, uint32_t>;

    KeyboardState();

    // The key a game sees: in game mode the runtime remap first, then the fixed remap; a value of 0
    // means no remapping. Stopped mode sees keys as they are.
    uint32_t remap(uint32_t key, bool gameMode) const;
    // Key down and up as they arrive from SDL; both return the key the game sees. A key keeps the
    // code it was pressed as until it is released, even if the remaps change in between.
    uint32_t press(uint32_t physicalKey, bool gameMode);
    uint32_t release(uint32_t physicalKey, bool gameMode);
    bool held(uint32_t key) const { return key < uint32_t(kKeyCount) && held_[key]; }
    // A game switch forgets every held key.
    void releaseAll();

    uint32_t lastKey() const { return lastKey_; }
    void forgetLastKey() { lastKey_ = 0; }

    // The defaults (handheld directions as the arrow keys) and the game's own pairs.
    void restoreDefaultRemap();
    void addFixedRemap(uint32_t from, uint32_t to) { fixedRemap_.insert(from, to); }
    const RemapTable &fixedRemap() const { return fixedRemap_; }
    // What scripts set while a game runs; cleared when game mode starts.
    void setRuntimeRemap(uint32_t from, uint32_t to) { runtimeRemap_.insert(from, to); }
    void clearRuntimeRemap() { runtimeRemap_.clear(); }
    const RemapTable &runtimeRemap() const { return runtimeRemap_; }

    // SDL's name of the key with a..z as capitals; a negative key counts as 0.
    static std::string keyText(int key);
    // One byte per key (1 = held) and a spare zero at the end, as scripts read it.
    std::array<uint8_t, kKeyCount + 1> stateBytes() const;

private:
    std::array<bool, kKeyCount> held_{};
    // The code each physical key that is down was pressed as, so its release matches; -1 when up.
    std::array<int64_t, kKeyCount> pressedAs_;
    uint32_t lastKey_ = 0;
    RemapTable fixedRemap_;
    RemapTable runtimeRemap_;
};

}  // namespace tessary
