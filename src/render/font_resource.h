#pragma once
// Bitmap fonts: a sprite resource whose first action's frames are glyphs, with a map from
// character codes to glyph indexes, the code that always advances by the average advance, and
// whether a line cut at the box edge keeps the character crossing it.

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/keyed_table.h"
#include "data/rt_string.h"
#include "render/sprite_resource.h"

namespace tessary {

class FontResource : public SpriteResource {
public:
    FontResource() = default;
    explicit FontResource(RtString resourceName, uint32_t resourceId = 0)
        : SpriteResource(std::move(resourceName), resourceId) {}

    uint32_t typeId() const override { return ResourceKindFont; }
    FontResource *asFont() override { return this; }

    // Reads what follows the sprite body: first code, keep-cut flag, blank code, then the codes
    // (one per glyph, or counted up from the first code in archives before format index 3).
    // False when the stream ends early.
    [[nodiscard]] bool readFontPart(SDL_RWops *stream);
    // Maps a code to a glyph index (a later mapping of the same code replaces the earlier one).
    void mapCode(uint16_t code, uint16_t glyphIndex);
    // Sum of the glyphs' step x over their count, at least 1 (also when there are no glyphs).
    void computeAverageAdvance();

    // The glyph index of a code, or -1. With `substitute`, a code without a glyph is mapped to
    // the space glyph for good when the font has one.
    int32_t glyphIndex(uint16_t code, bool substitute);
    SpriteFrame *glyph(uint16_t code, bool substitute);
    int32_t advance(uint16_t code);
    // Sum of advances of the first `count` characters (all when count < 0), 8-bit characters
    // sign-extended. Saturated to the 32-bit range.
    int32_t textWidth(const RtString &text, int32_t count = -1);
    int32_t textWidth(const std::vector<uint16_t> &text, int32_t count = -1);
    // The first glyph's step y.
    int32_t lineHeight() const;

    SpriteAction *glyphAction() const { return actions().empty() ? nullptr : actions().front().get(); }
    int32_t glyphCount() const;
    const std::vector<uint16_t> &codes() const { return codeList_; }

    uint32_t firstCode = 0;
    uint16_t keepCut = 0;
    uint32_t blankCode = 32;
    int32_t averageAdvance = 1;

private:
    KeyedTable<uint32_t, uint16_t> codeMap_{64, 60};
    std::vector<uint16_t> codeList_;
};

// The archive's reader for font entries: name, id, sprite body, font part. Null when any part is
// truncated or corrupt.
std::unique_ptr<FontResource> readFontResource(SDL_RWops *payload, SDL_RWops *archiveStream);
void registerFontResourceCreator();

// The 16-bit characters a text box lays out: 8-bit characters sign-extended.
std::vector<uint16_t> wideUnits(const RtString &text);

}  // namespace tessary
