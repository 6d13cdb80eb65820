/*
 * Builds font data from glyph pictures: glyphs are cut from a grid sheet or taken from single
 * pictures and trimmed to their visible width, then written as a sprite with one frame per glyph,
 * followed by the font fields and each glyph's code. codesFromText turns UTF-8 text into the code
 * list, matched to cells in reading order.
 */
#include "authoring/font_encoder.h"

#include <algorithm>

#include "authoring/stored_string_writer.h"
#include "data/stream.h"

namespace tessary {

namespace {

// Columns up to and including the rightmost one with a visible pixel; 0 when none is.
int32_t visibleWidth(const RgbaImage &image) {
    // Scans columns from the right; a pixel is visible when its alpha byte is nonzero.
    for (int32_t x = image.width - 1; x >= 0; --x)
        for (int32_t y = 0; y < image.height; ++y)
            if (image.at(x, y)[3] != 0) return x + 1;
    return 0;
}

RgbaImage crop(const RgbaImage &image, int32_t x0, int32_t y0, int32_t width, int32_t height) {
    RgbaImage out(width, height);
    // Copies each row as width * 4 bytes, so the rectangle must lie inside the source.
    for (int32_t y = 0; y < height; ++y) std::copy_n(image.at(x0, y0 + y), size_t(width) * 4, out.at(0, y));
    return out;
}

void setError(std::string *error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

FontGlyph glyphFromImage(uint16_t code, const RgbaImage &image, int32_t spacing, bool proportional) {
    const int32_t visible = visibleWidth(image);
    FontGlyph glyph;
    glyph.code = code;
    glyph.image = visible > 0 ? crop(image, 0, 0, visible, image.height) : RgbaImage(0, image.height);
    // A 16-wide cell with visible width 9 and spacing 1 advances 10 when proportional and 17 when
    // not; an empty proportional cell advances 8 + 1 = 9.
    const int32_t body = proportional ? (visible > 0 ? visible : image.width / 2) : image.width;
    glyph.advance = body + spacing;
    return glyph;
}

bool glyphsFromGrid(const RgbaImage &sheet, const FontGrid &grid, const std::vector<uint16_t> &codes,
                    std::vector<FontGlyph> &glyphs, std::string *error) {
    if (grid.cellWidth < 1 || grid.cellHeight < 1 || sheet.width % grid.cellWidth != 0 ||
        sheet.height % grid.cellHeight != 0) {
        setError(error, "the cell size does not divide the picture");
        return false;
    }
    // A 128x64 sheet of 16x16 cells gives 8 columns and 32 cells.
    const int64_t columns = sheet.width / grid.cellWidth;
    const int64_t cells = columns * (sheet.height / grid.cellHeight);
    if (int64_t(codes.size()) > cells) {
        setError(error, "the picture has " + std::to_string(cells) + " cells for " + std::to_string(codes.size()) +
                            " characters");
        return false;
    }
    glyphs.clear();
    for (size_t i = 0; i < codes.size(); ++i) {
        // Cell i is at column i % columns, row i / columns; with 8 columns the eleventh code (i =
        // 10) comes from column 2, row 1.
        const int32_t x = int32_t(int64_t(i) % columns) * grid.cellWidth;
        const int32_t y = int32_t(int64_t(i) / columns) * grid.cellHeight;
        glyphs.push_back(glyphFromImage(codes[i], crop(sheet, x, y, grid.cellWidth, grid.cellHeight), grid.spacing,
                                        grid.proportional));
    }
    return true;
}

std::vector<uint8_t> fontPayload(const FontSource &font, const SpriteEncodeOptions &options) {
    SpriteEncoder sprite(font.name, font.id);
    // Each glyph becomes a frame of this one action, with its advance and the font's line height
    // as the frame's step.
    SpriteActionSource &action = sprite.addAction(RtString("NONE"), 0);
    for (const FontGlyph &glyph : font.glyphs)
        sprite.addFrame(action, glyph.image, 0, 0, glyph.advance, font.lineHeight);
    MemoryWriteStream stream;
    writeNameFor(stream.rw(), font.name, options.names);
    writeU32(stream.rw(), font.id);
    sprite.writeBody(stream.rw(), options);
    // The first glyph's code, or 0 for a font with no glyphs.
    writeU32(stream.rw(), font.glyphs.empty() ? 0 : font.glyphs.front().code);
    writeU16(stream.rw(), font.keepCut);
    writeU32(stream.rw(), font.blankCode);
    for (const FontGlyph &glyph : font.glyphs) writeU16(stream.rw(), glyph.code);
    return stream.take();
}

bool codesFromText(const std::string &utf8, std::vector<uint16_t> &codes, std::string *error) {
    codes.clear();
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t lead = uint8_t(utf8[i]);
        // A lead byte 0xxxxxxx has no continuation, 110xxxxx one and 1110xxxx two; anything else,
        // including four-byte forms for characters above 0xFFFF, is rejected.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : -1;
        // Rejects a sequence whose continuation bytes would run past the end of the text.
        if (extra < 0 || i + size_t(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
            setError(error, "the character list is not UTF-8 text of 16-bit characters");
            return false;
        }
        uint32_t code = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : (lead & 0x0F);
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(utf8[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                setError(error, "the character list is not UTF-8 text of 16-bit characters");
                return false;
            }
            // Each continuation adds six bits: E2 82 AC gives 0x2 << 12 | 0x02 << 6 | 0x2C =
            // 0x20AC.
            code = code << 6 | (next & 0x3F);
        }
        codes.push_back(uint16_t(code));
        i += size_t(extra) + 1;
    }
    return true;
}

}  // namespace tessary
