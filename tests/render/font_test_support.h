#pragma once
// Fonts for text tests, made by the font encoder: each glyph a white block of its own width.

#include <SDL/SDL.h>

#include <memory>
#include <vector>

#include "authoring/font_encoder.h"
#include "data/stream.h"
#include "render/font_resource.h"

namespace tessary::test {

struct GlyphSpec {
    uint16_t code;
    int32_t width;  // visible columns; 0 for a glyph without pixels
    int32_t advance;
};

inline FontSource fontSource(const std::vector<GlyphSpec> &glyphs, int32_t lineHeight = 10, uint16_t keepCut = 0,
                             uint32_t blankCode = 32) {
    FontSource font;
    font.name = RtString("font");
    font.id = 7;
    font.lineHeight = lineHeight;
    font.keepCut = keepCut;
    font.blankCode = blankCode;
    for (const GlyphSpec &g : glyphs) {
        RgbaImage image(g.width, g.width > 0 ? 8 : 0);
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) image.set(x, y, 255, 255, 255);
        font.glyphs.push_back(FontGlyph{g.code, std::move(image), g.advance});
    }
    return font;
}

inline SpriteEncodeOptions fontOptions(int archiveFormatIndex = 5) {
    SpriteEncodeOptions options;
    options.names.archiveFormatIndex = archiveFormatIndex;
    return options;
}

// Reads the payload back under the given archive format index (the stored-string state is put
// back afterwards).
inline std::unique_ptr<FontResource> readFont(const std::vector<uint8_t> &payload, int archiveFormatIndex = 5) {
    StoredStringState saved = storedStringState();
    StoredStringState &s = storedStringState();
    s.lengthPrefixed = true;
    s.scrambled = true;
    s.archiveFormatIndex = archiveFormatIndex;
    RWopsPtr stream(SDL_RWFromConstMem(payload.data(), int(payload.size())));
    std::unique_ptr<FontResource> font = readFontResource(stream.get(), stream.get());
    storedStringState() = saved;
    return font;
}

inline std::unique_ptr<FontResource> makeFont(const std::vector<GlyphSpec> &glyphs, int32_t lineHeight = 10,
                                              uint16_t keepCut = 0) {
    return readFont(fontPayload(fontSource(glyphs, lineHeight, keepCut), fontOptions()));
}

// A, B, C advance 6, 7, 8 with blocks 5, 6, 7 wide; space advances 4 with no pixels.
inline std::vector<GlyphSpec> abcFont() { return {{'A', 5, 6}, {'B', 6, 7}, {'C', 7, 8}, {' ', 0, 4}}; }

}  // namespace tessary::test
