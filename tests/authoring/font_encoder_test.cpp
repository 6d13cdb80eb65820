/*
 * Checks the font helpers. glyphsFromGrid cuts a sheet into equal cells in reading order, trims
 * each glyph to its visible columns, derives its advance and refuses grids that do not fit, with a
 * message. codesFromText turns UTF-8 text into 16-bit codes. Every grid test cuts the one picture
 * that the sheet helper draws.
 */
#include "authoring/font_encoder.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

// A sheet of 3 x 2 cells of 4 x 5 pixels; cell i has its first i + 1 columns visible, cell 5 none.
RgbaImage sheet() {
    // 12 x 10 holds three cells of 4 px across and two of 5 px down; cell % 3 picks the column and
    // cell / 3 the row, so cell 4 starts at (4, 5).
    RgbaImage image(12, 10);
    // cell % 4 wraps, so cell 4 draws one column again, which is why its expected width is 1.
    for (int32_t cell = 0; cell < 5; ++cell)
        for (int32_t x = 0; x <= cell % 4; ++x)
            for (int32_t y = 0; y < 5; ++y) image.set((cell % 3) * 4 + x, (cell / 3) * 5 + y, 200, 100, 50);
    return image;
}

TEST(FontEncoder, GridCellsBecomeGlyphsInReadingOrder) {
    std::vector<FontGlyph> glyphs;
    ASSERT_TRUE(glyphsFromGrid(sheet(), FontGrid{4, 5, 1, true}, {'a', 'b', 'c', 'd', 'e', ' '}, glyphs));
    ASSERT_EQ(glyphs.size(), 6u);
    const int32_t widths[] = {1, 2, 3, 4, 1, 0};
    const int32_t advances[] = {2, 3, 4, 5, 2, 3};  // visible width + 1; an empty cell half a cell + 1
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].image.width, widths[i]) << i;
        EXPECT_EQ(glyphs[i].advance, advances[i]) << i;
    }
    EXPECT_EQ(glyphs[3].code, 'd');
    EXPECT_EQ(glyphs[4].image.height, 5);

    ASSERT_TRUE(glyphsFromGrid(sheet(), FontGrid{4, 5, 0, false}, {'a', ' '}, glyphs));
    EXPECT_EQ(glyphs[0].advance, 4);
    EXPECT_EQ(glyphs[1].advance, 4);
}

TEST(FontEncoder, BadGridsAreRefusedWithAReason) {
    std::vector<FontGlyph> glyphs;
    std::string error;
    EXPECT_FALSE(glyphsFromGrid(sheet(), FontGrid{5, 5, 0, true}, {'a'}, glyphs, &error));
    EXPECT_NE(error.find("divide"), std::string::npos);
    EXPECT_FALSE(glyphsFromGrid(sheet(), FontGrid{0, 5, 0, true}, {'a'}, glyphs, &error));
    // Seven characters for six cells is refused, though the 2 characters for 6 cells above were
    // accepted.
    EXPECT_FALSE(glyphsFromGrid(sheet(), FontGrid{4, 5, 0, true}, std::vector<uint16_t>(7, 'a'), glyphs, &error));
    EXPECT_EQ(error, "the picture has 6 cells for 7 characters");
}

TEST(FontEncoder, CharacterListsAreUtf8Of16BitCharacters) {
    struct Case {
        std::string text;
        bool ok;
        std::vector<uint16_t> codes;
    };
    // The failing texts are a cut two-byte sequence, a cut three-byte sequence, a four-byte
    // sequence beyond 16 bits, a lead byte followed by a byte that is not a continuation, and a
    // lone continuation byte.
    for (const Case &c : {Case{"Ab 9", true, {'A', 'b', ' ', '9'}}, Case{"\xC3\xA9\xE2\x82\xAC", true, {0xE9, 0x20AC}},
                          Case{"", true, {}}, Case{"\xC3", false, {}}, Case{"\xE2\x82", false, {}},
                          Case{"\xF0\x9F\x98\x80", false, {}}, Case{"\xC3\x41", false, {}}, Case{"\x80", false, {}}}) {
        std::vector<uint16_t> codes;
        std::string error;
        EXPECT_EQ(codesFromText(c.text, codes, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(codes, c.codes) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace tessary
