/*
 * Turns SDL key events into the keys a game sees, and converts between key codes and key names.
 * press runs a physical key through the runtime remap and then the fixed remap, records the result
 * in pressedAs_ and marks it held. release clears whatever code the press recorded, so a remap
 * change while a key is down cannot leave it stuck. keyByName tries a whole-string number first,
 * then the short modifier names, then every key's name.
 */
#include "game/keyboard_state.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tessary {

namespace {

constexpr int kTableSize = 64;
constexpr int kLoadLimit = 60;

// Indexed by key minus kFirstHandheldKey, so entry 0 names key 400.
const char *const kHandheldNames[kHandheldKeyCount] = {"Pocket Up",
                                                       "Pocket Down",
                                                       "Pocket Left",
                                                       "Pocket Right",
                                                       "Pocket A",
                                                       "Pocket B",
                                                       "Pocket C",
                                                       "Pocket Start",
                                                       "Pocket Auxiliary Key 1",
                                                       "Pocket Auxiliary Key 2",
                                                       "Pocket Auxiliary Key 3",
                                                       "Pocket Auxiliary Key 4",
                                                       "Pocket Auxiliary Key 5",
                                                       "Pocket Auxiliary Key 6",
                                                       "Pocket Auxiliary Key 7",
                                                       "Pocket Auxiliary Key 8"};

// Handheld directions arrive as the arrow keys unless a game maps them otherwise.
constexpr std::pair<uint32_t, uint32_t> kDefaultRemaps[] = {{400, 273}, {401, 274}, {402, 276}, {403, 275}};

// The modifier keys as people abbreviate them.
constexpr std::pair<std::string_view, int> kShortNames[] = {
    {"lshift", SDLK_LSHIFT}, {"rshift", SDLK_RSHIFT}, {"lctrl", SDLK_LCTRL},  {"rctrl", SDLK_RCTRL},
    {"lalt", SDLK_LALT},     {"ralt", SDLK_RALT},     {"lmeta", SDLK_LMETA},  {"rmeta", SDLK_RMETA},
    {"lsuper", SDLK_LSUPER}, {"rsuper", SDLK_RSUPER}, {"enter", SDLK_RETURN}, {"esc", SDLK_ESCAPE}};

// Lower case, and without the separators people put between words.
std::string normalised(std::string_view name, bool keepSeparators) {
    // Each separator becomes one space or nothing: "Left-Shift" gives "left shift" with
    // keepSeparators and "leftshift" without.
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '-') {
            if (keepSeparators) out += ' ';
            continue;
        }
        out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

// Handheld codes are checked before the SDLK_LAST bound; any other out-of-range code never reaches
// SDL_GetKeyName.
std::string keyName(int key) {
    if (key >= kFirstHandheldKey && key < kFirstHandheldKey + kHandheldKeyCount)
        return kHandheldNames[key - kFirstHandheldKey];
    if (key < 0 || key >= SDLK_LAST) return "unknown key";
    return SDL_GetKeyName(SDLKey(key));
}

int keyByName(std::string_view name) {
    if (name.empty()) return -1;
    int number = 0;
    // Only a string that is wholly a number counts as one: "12x" falls through to the names, while
    // "-3" or "500" parse and give -1.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error == std::errc() && end == name.data() + name.size())
        return number >= 0 && number < kKeyCount ? number : -1;
    std::string spaced = normalised(name, true), joined = normalised(name, false);
    // Short names are matched against the joined form, so "L_Shift" finds SDLK_LSHIFT.
    for (auto [shortName, key] : kShortNames)
        if (joined == shortName) return key;
    for (int key = 0; key < kKeyCount; ++key) {
        std::string known = keyName(key);
        // Skipped so that typing "unknown key" matches no key.
        if (known == "unknown key") continue;
        if (normalised(known, true) == spaced || normalised(known, false) == joined) return key;
    }
    return -1;
}

KeyboardState::KeyboardState() : fixedRemap_(kTableSize, kLoadLimit), runtimeRemap_(kTableSize, kLoadLimit) {
    // pressedAs_ has no initialiser and 0 is a real key, so -1 marks every physical key as up.
    pressedAs_.fill(-1);
    restoreDefaultRemap();
}

uint32_t KeyboardState::remap(uint32_t key, bool gameMode) const {
    if (!gameMode) return key;
    // One lookup per table, chained: if the runtime table maps 97 to 400 and the fixed table maps
    // 400 to 273, the game sees 273.
    if (const uint32_t *to = runtimeRemap_.find(key); to && *to != 0) key = *to;
    if (const uint32_t *to = fixedRemap_.find(key); to && *to != 0) key = *to;
    return key;
}

uint32_t KeyboardState::press(uint32_t physicalKey, bool gameMode) {
    uint32_t key = remap(physicalKey, gameMode);
    // The bounds are checked separately because a remap can move an in-range key out of range;
    // lastKey_ is set either way.
    if (physicalKey < uint32_t(kKeyCount)) pressedAs_[physicalKey] = key;
    if (key < uint32_t(kKeyCount)) held_[key] = true;
    lastKey_ = key;
    return key;
}

uint32_t KeyboardState::release(uint32_t physicalKey, bool gameMode) {
    uint32_t key = remap(physicalKey, gameMode);
    // With no recorded press, the current remap decides, and that may differ from what the game
    // saw on key down.
    if (physicalKey < uint32_t(kKeyCount) && pressedAs_[physicalKey] >= 0) {
        key = uint32_t(pressedAs_[physicalKey]);
        pressedAs_[physicalKey] = -1;
    }
    if (key < uint32_t(kKeyCount)) held_[key] = false;
    return key;
}

void KeyboardState::releaseAll() {
    held_.fill(false);
    pressedAs_.fill(-1);
}

void KeyboardState::restoreDefaultRemap() {
    // Clearing first drops any game pairs added with addFixedRemap.
    fixedRemap_.clear();
    for (const auto &[from, to] : kDefaultRemaps) fixedRemap_.insert(from, to);
}

std::string KeyboardState::keyText(int key) {
    // Only ASCII a..z are raised; every other character stays as SDL gives it.
    std::string text = keyName(std::max(key, 0));
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

std::array<uint8_t, kKeyCount + 1> KeyboardState::stateBytes() const {
    // Value-initialised, so the last byte stays 0.
    std::array<uint8_t, kKeyCount + 1> bytes{};
    for (int key = 0; key < kKeyCount; ++key) bytes[size_t(key)] = held_[size_t(key)] ? 1 : 0;
    return bytes;
}

}  // namespace tessary
