/*
 * Loads the font part of a font resource and answers glyph and width lookups. After the common
 * body is read, each glyph index is mapped to a character code in codeMap_ and codeList_, and an
 * average advance is computed. Lookups go through that map. An unmapped code can be mapped to the
 * space glyph on first use, which is why lookups are not const.
 */
#include "render/font_resource.h"

#include <algorithm>

#include "data/resource_factory.h"
#include "data/stream.h"

namespace tessary {

namespace {

constexpr uint16_t kSpaceCode = 32;
constexpr int kFirstFormatWithCodes = 3;

bool readChecked(SDL_RWops *stream, void *out, size_t count) { return readBytes(stream, out, count) == count; }

bool readU32Checked(SDL_RWops *stream, uint32_t &value) {
    uint8_t b[4];
    if (!readChecked(stream, b, 4)) return false;
    value = u32At(b);
    return true;
}

bool readU16Checked(SDL_RWops *stream, uint16_t &value) {
    uint8_t b[2];
    if (!readChecked(stream, b, 2)) return false;
    // The two bytes are combined low byte first.
    value = uint16_t(b[0] | b[1] << 8);
    return true;
}

int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

std::unique_ptr<Resource> createFont(const ResourcePayload &payload) {
    return readFontResource(payload.stream, payload.archiveStream);
}

// This runs at static initialisation, so the font creator is registered before any resource is
// created.
const bool kRegistered = (registerFontResourceCreator(), true);

}  // namespace

void registerFontResourceCreator() { setResourceCreator(ResourceKindFont, createFont); }

std::vector<uint16_t> wideUnits(const RtString &text) {
    std::vector<uint16_t> units(size_t(text.length()));
    for (int32_t i = 0; i < text.length(); ++i) units[size_t(i)] = text.unitAt(i);
    return units;
}

int32_t FontResource::glyphCount() const {
    SpriteAction *action = glyphAction();
    return action ? action->frameCount() : 0;
}

void FontResource::mapCode(uint16_t code, uint16_t glyphIndex) {
    codeMap_.insert(code, glyphIndex);
    codeList_.push_back(code);
}

bool FontResource::readFontPart(SDL_RWops *stream) {
    if (!readU32Checked(stream, firstCode) || !readU16Checked(stream, keepCut) || !readU32Checked(stream, blankCode))
        return false;
    const int32_t glyphs = glyphCount();
    const bool storedCodes = storedStringState().archiveFormatIndex >= kFirstFormatWithCodes;
    for (int32_t i = 0; i < glyphs; ++i) {
        // Codes count up from firstCode in 16 bits, so firstCode 65 maps glyph 0 to code 65 and
        // glyph 1 to 66. Archive formats from 3 on store each code instead.
        uint16_t code = uint16_t(firstCode + uint32_t(i));
        if (storedCodes && !readU16Checked(stream, code)) return false;
        mapCode(code, uint16_t(i));
    }
    computeAverageAdvance();
    return true;
}

// A font without glyphs would divide by zero; it advances by one pixel instead.
void FontResource::computeAverageAdvance() {
    const int32_t glyphs = glyphCount();
    int64_t sum = 0;
    for (int32_t i = 0; i < glyphs; ++i) sum += glyphAction()->frame(i).stepX;
    // Step widths 6, 7 and 8 give 21 / 3 = 7. A sum of zero or less still gives 1.
    averageAdvance = glyphs > 0 ? std::max<int32_t>(1, saturate(sum / glyphs)) : 1;
}

int32_t FontResource::glyphIndex(uint16_t code, bool substitute) {
    const int32_t glyphs = glyphCount();
    // A mapped index at or past the glyph count gives -1 rather than a frame.
    if (const uint16_t *index = codeMap_.find(code)) return *index < glyphs ? int32_t(*index) : -1;
    if (!substitute) return -1;
    const uint16_t *space = codeMap_.find(kSpaceCode);
    if (!space || *space >= glyphs) return -1;
    const uint16_t spaceIndex = *space;
    // The substitution is stored, so later lookups of this code find the space glyph directly.
    mapCode(code, spaceIndex);
    return spaceIndex;
}

SpriteFrame *FontResource::glyph(uint16_t code, bool substitute) {
    const int32_t index = glyphIndex(code, substitute);
    return index < 0 ? nullptr : &glyphAction()->frame(index);
}

int32_t FontResource::advance(uint16_t code) {
    // The blank code and codes with no glyph, even after substitution, advance by the average.
    if (code == blankCode) return averageAdvance;
    SpriteFrame *frame = glyph(code, true);
    return frame ? frame->stepX : averageAdvance;
}

int32_t FontResource::textWidth(const std::vector<uint16_t> &text, int32_t count) {
    // A negative count measures the whole text, and a larger count stops at its end.
    const size_t n = count < 0 ? text.size() : std::min(text.size(), size_t(count));
    int64_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += advance(text[i]);
    return saturate(sum);
}

int32_t FontResource::textWidth(const RtString &text, int32_t count) { return textWidth(wideUnits(text), count); }

int32_t FontResource::lineHeight() const {
    SpriteAction *action = glyphAction();
    return action && action->frameCount() > 0 ? action->frame(0).stepY : 0;
}

std::unique_ptr<FontResource> readFontResource(SDL_RWops *payload, SDL_RWops *archiveStream) {
    if (!payload) return nullptr;
    auto font = std::make_unique<FontResource>();
    font->name = readName(payload).fileName();
    if (!readU32Checked(payload, font->id)) return nullptr;
    // Any short read returns null, and the partly read font is freed by its unique_ptr.
    if (!font->readBody(payload, archiveStream) || !font->readFontPart(payload)) return nullptr;
    return font;
}

}  // namespace tessary
