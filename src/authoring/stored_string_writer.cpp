/*
 * Writes strings in the stored form a reader expects. layoutFor uses the game format version and
 * archive format index to choose between three layouts: a kind byte before the characters, 8-bit
 * characters only, or 16-bit characters only. Characters are scrambled when the state asks, and
 * the characters are then checked for a trailing zero. writeNameFor uses this form only for
 * length-prefixed names; otherwise it writes raw bytes and a zero.
 */
#include "authoring/stored_string_writer.h"

#include <algorithm>
#include <vector>

#include "data/game_file_format.h"

namespace tessary {

namespace {

enum class Layout { KindByte, NarrowOnly, WideOnly };

// Mirrors the reader's choice of layout.
Layout layoutFor(const StoredStringState &state) {
    // Examples: game 30 gives KindByte; game 25 with archive index 2 gives NarrowOnly; game 27
    // with archive index 3 gives WideOnly.
    if (state.gameFormatVersion >= 28 || state.archiveFormatIndex >= 4) return Layout::KindByte;
    if (state.gameFormatVersion < 26 && state.archiveFormatIndex < 3) return Layout::NarrowOnly;
    return Layout::WideOnly;
}

// The reader drops a stored last character of 0 as a terminator, so characters whose stored form
// ends in 0 get a real terminator after them (counted in the length).
template <typename Char>
void terminateIfNeeded(std::vector<Char> &chars) {
    if (!chars.empty() && chars.back() == 0) chars.push_back(0);
}

std::vector<uint8_t> narrowChars(const RtString &text, int32_t length, bool scrambled) {
    // Copies the first `length` bytes of the narrow text.
    std::vector<uint8_t> chars(text.c_str(), text.c_str() + length);
    if (scrambled) scrambleBytes(chars.data(), chars.size());
    terminateIfNeeded(chars);
    return chars;
}

std::vector<uint16_t> wideChars(const RtString &text, int32_t length, bool scrambled) {
    std::vector<uint16_t> chars(text.wideText(), text.wideText() + length);
    if (scrambled) scrambleUnits(chars.data(), chars.size());
    terminateIfNeeded(chars);
    return chars;
}

}  // namespace

StoredStringState gameStoredStringState(uint32_t formatVersion, int archiveFormatIndex) {
    StoredStringState state;
    state.gameFormatVersion = int(formatVersion);
    state.lengthPrefixed = formatVersion >= game_format::kLengthPrefixedNames;
    state.scrambled = formatVersion >= game_format::kScrambledNames;
    state.archiveFormatIndex = archiveFormatIndex;
    return state;
}

void writeStoredStringFor(SDL_RWops *stream, const RtString &text, const StoredStringState &state) {
    // One place is kept for a terminator the scrambled form may need.
    int32_t length = std::min<int32_t>(text.length(), 0xFFFE);
    // An empty string is a bare zero length, with no kind byte even in the KindByte layout.
    if (length == 0) {
        writeU16(stream, 0);
        return;
    }
    Layout layout = layoutFor(state);
    // In the KindByte layout each string picks its own width. WideOnly writes 16-bit units even
    // for narrow text, taking them from wideText.
    bool wide = layout == Layout::WideOnly || (layout == Layout::KindByte && text.isWide());
    if (wide) {
        std::vector<uint16_t> chars = wideChars(text, length, state.scrambled);
        // The length counts units, including any added terminator. The 0xFFFE cap keeps it within
        // 16 bits.
        writeU16(stream, uint16_t(chars.size()));
        // The kind byte follows the length: 1 for wide, 0 for narrow.
        if (layout == Layout::KindByte) writeU8(stream, 1);
        for (uint16_t c : chars) writeU16(stream, c);
    } else {
        std::vector<uint8_t> chars = narrowChars(text, length, state.scrambled);
        writeU16(stream, uint16_t(chars.size()));
        if (layout == Layout::KindByte) writeU8(stream, 0);
        SDL_RWwrite(stream, chars.data(), 1, int(chars.size()));
    }
}

void writeNameFor(SDL_RWops *stream, const RtString &text, const StoredStringState &state) {
    if (state.lengthPrefixed) {
        writeStoredStringFor(stream, text, state);
        return;
    }
    // Names without a length prefix are neither scrambled nor capped in length.
    SDL_RWwrite(stream, text.c_str(), 1, int(text.length()));
    writeU8(stream, 0);
}

}  // namespace tessary
