#pragma once
// Turns glyph pictures into font resources: a sprite whose first action ("NONE") holds one frame
// per glyph, followed by the first code, the keep-cut flag, the blank code and one code per glyph.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/sprite_encoder.h"
#include "data/rt_string.h"

namespace tessary {

struct FontGlyph {
    uint16_t code = 0;
    RgbaImage image;      // drawn with its top-left corner at the pen position
    int32_t advance = 0;  // the pen moves this far after the glyph
};

struct FontSource {
    RtString name;
    uint32_t id = 0;
    int32_t lineHeight = 0;  // stored as the step y of every glyph; the first glyph's is the font's
    uint16_t keepCut = 0;
    uint32_t blankCode = 32;
    std::vector<FontGlyph> glyphs;
};

// How a picture of equal cells, row by row, becomes glyphs.
struct FontGrid {
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    // Added to every advance.
    int32_t spacing = 0;
    // Advance by the glyph's own width (its rightmost visible column) instead of the cell width;
    // a cell with nothing visible then advances by half a cell.
    bool proportional = true;
};

// One glyph per code, taken from the cells in reading order. False with `error` set when the
// picture has fewer cells than codes or the cell size does not divide it.
bool glyphsFromGrid(const RgbaImage &sheet, const FontGrid &grid, const std::vector<uint16_t> &codes,
                    std::vector<FontGlyph> &glyphs, std::string *error = nullptr);
// A glyph from its own picture: cropped after its rightmost visible column, advancing by the
// visible width plus `spacing` (half the picture's width plus `spacing` when nothing is visible).
FontGlyph glyphFromImage(uint16_t code, const RgbaImage &image, int32_t spacing, bool proportional = true);

// The archive entry payload of the font: name, id, sprite body, font part in the newest layout.
std::vector<uint8_t> fontPayload(const FontSource &font, const SpriteEncodeOptions &options);

// The codes of a character list: its UTF-8 text decoded to 16-bit codes. False with `error` set
// for text that is not UTF-8 or names a character above 0xFFFF.
bool codesFromText(const std::string &utf8, std::vector<uint16_t> &codes, std::string *error = nullptr);

}  // namespace tessary
