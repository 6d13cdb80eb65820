/*
 * Checks FontResource as read back from payloads the font encoder writes. It covers how character
 * codes map to glyphs, through a stored code list or, in older archive formats, the first code
 * plus the glyph index. It also covers the space glyph standing in for missing codes, advances and
 * text widths, and rejection of truncated data. The last cases cover lookup through an archive and
 * glyphs cut from a grid sheet.
 */
#include "render/font_resource.h"

#include <gtest/gtest.h>

#include "font_test_support.h"
#include "render/sprite_node.h"
#include "sprite_test_support.h"

namespace tessary {
namespace {

using test::abcFont;
using test::fontOptions;
using test::fontSource;
using test::makeFont;
using test::readFont;

TEST(FontResource, StoredCodesMapEachGlyphAndOldArchivesCountFromTheFirstCode) {
    auto font = makeFont({{'x', 3, 4}, {'A', 5, 6}, {0x20AC, 2, 9}});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->typeId(), ResourceKindFont);
    EXPECT_EQ(font->asSprite(), font.get());
    // glyphIndex gives the code's position in the stored list, or -1 when the code is absent.
    EXPECT_EQ(font->glyphIndex('x', false), 0);
    EXPECT_EQ(font->glyphIndex('A', false), 1);
    EXPECT_EQ(font->glyphIndex(0x20AC, false), 2);
    EXPECT_EQ(font->glyphIndex('y', false), -1);
    EXPECT_EQ(font->codes(), (std::vector<uint16_t>{'x', 'A', 0x20AC}));

    // Before format index 3 no codes are stored: glyph i is the first code plus i.
    std::vector<uint8_t> payload = fontPayload(fontSource({{'a', 3, 4}, {'q', 5, 6}, {'z', 2, 9}}), fontOptions(2));
    // Drops the last 3 * 2 bytes, one two-byte slot per glyph, before reading under format 2.
    payload.resize(payload.size() - 3 * 2);
    auto old = readFont(payload, 2);
    ASSERT_NE(old, nullptr);
    // With firstCode 'a' the three glyphs answer 'a', 'b' and 'c', so 'q' no longer maps.
    EXPECT_EQ(old->firstCode, uint32_t('a'));
    EXPECT_EQ(old->glyphIndex('a', false), 0);
    EXPECT_EQ(old->glyphIndex('b', false), 1);
    EXPECT_EQ(old->glyphIndex('c', false), 2);
    EXPECT_EQ(old->glyphIndex('q', false), -1);
}

TEST(FontResource, MissingCodesTakeTheSpaceGlyphForGoodOrAdvanceByTheAverage) {
    auto font = makeFont(abcFont());
    ASSERT_NE(font, nullptr);
    // Integer average of all four advances: 25 / 4 = 6.
    EXPECT_EQ(font->averageAdvance, (6 + 7 + 8 + 4) / 4);
    EXPECT_EQ(font->lineHeight(), 10);
    EXPECT_EQ(font->glyph('?', false), nullptr);
    // Passing true substitutes the space glyph, index 3, for a missing code.
    EXPECT_EQ(font->glyphIndex('?', true), 3);
    // The substitution is remembered: the code now has a glyph without asking for one.
    EXPECT_EQ(font->glyphIndex('?', false), 3);
    EXPECT_EQ(font->advance('A'), 6);
    EXPECT_EQ(font->advance('?'), 4);
    // The blank code always advances by the average, whatever its glyph says.
    EXPECT_EQ(font->advance(' '), font->averageAdvance);

    // With no space glyph there is nothing to substitute, and '?' advances by the average (6 + 10)
    // / 2 = 8.
    auto noSpace = makeFont({{'A', 5, 6}, {'B', 6, 10}});
    ASSERT_NE(noSpace, nullptr);
    EXPECT_EQ(noSpace->glyph('?', true), nullptr);
    EXPECT_EQ(noSpace->advance('?'), 8);
}

TEST(FontResource, TextWidthSignExtendsEightBitCharacters) {
    auto font = makeFont({{'A', 5, 6}, {0xFFE9, 4, 11}, {0x0416, 4, 3}});
    ASSERT_NE(font, nullptr);
    // char(0xE9) is negative; sign-extended to 16 bits it is 0xFFE9, whose glyph advances 11. The
    // second call counts only the first two characters.
    const char bytes[] = {'A', char(0xE9), 'A', 0};
    EXPECT_EQ(font->textWidth(RtString(bytes)), 6 + 11 + 6);
    EXPECT_EQ(font->textWidth(RtString(bytes), 2), 6 + 11);
    const uint16_t wide[] = {'A', 0x0416, 0};
    EXPECT_EQ(font->textWidth(RtString(wide)), 6 + 3);
}

TEST(FontResource, AFontWithoutGlyphsAdvancesByOne) {
    auto font = makeFont({});
    ASSERT_NE(font, nullptr);
    // With no glyphs the average is 1, so each of the three unknown characters advances by one.
    EXPECT_EQ(font->averageAdvance, 1);
    EXPECT_EQ(font->textWidth(RtString("abc")), 3);
    EXPECT_EQ(font->lineHeight(), 0);
}

TEST(FontResource, EveryTruncationFailsCleanly) {
    const std::vector<uint8_t> payload = fontPayload(fontSource(abcFont()), fontOptions());
    // Every proper prefix, the empty one included, must read as null rather than a partial font.
    for (size_t cut = 0; cut < payload.size(); ++cut) {
        std::vector<uint8_t> part(payload.begin(), payload.begin() + ptrdiff_t(cut));
        EXPECT_EQ(readFont(part), nullptr) << "cut at " << cut;
    }
    ASSERT_NE(readFont(payload), nullptr);
}

TEST(FontResource, TheArchiveLoadsFontsByNameAndKind) {
    ArchiveEntrySpec entry;
    entry.name = RtString("font");
    entry.kind = ResourceKindFont;
    entry.payload = fontPayload(fontSource(abcFont()), fontOptions());
    entry.compress = true;
    auto loaded = testing_support::loadArchiveOf({entry});
    ASSERT_NE(loaded, nullptr);
    FontResource *font = loaded->archive.findFont(RtString("font"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyphIndex('C', false), 2);
    // The font is a sprite too, so the sprite lookup returns the same object.
    EXPECT_EQ(loaded->archive.findSprite(RtString("font")), font);
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

// Glyphs cut from a grid by the encoder come back with their pixels, advances and line height.
TEST(FontResource, GridFontsRoundTripThroughTheEncoder) {
    RgbaImage sheet(8, 6);
    for (int32_t y = 0; y < 6; ++y) {
        sheet.set(0, y, 255, 0, 0);  // 'I': one column
        sheet.set(4, y, 0, 255, 0);  // 'L': an L shape
    }
    // Finishes the L with the bottom row x 4..6 of the second cell.
    for (int32_t x = 4; x < 7; ++x) sheet.set(x, 5, 0, 255, 0);
    FontSource source;
    source.name = RtString("grid");
    source.lineHeight = 7;
    ASSERT_TRUE(glyphsFromGrid(sheet, FontGrid{4, 6, 1, true}, {'I', 'L'}, source.glyphs));
    auto font = test::readFont(fontPayload(source, test::fontOptions()));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->findAction("NONE"), nullptr);
    EXPECT_EQ(font->lineHeight(), 7);
    SpriteFrame *l = font->glyph('L', false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->width, 3);
    EXPECT_EQ(l->height, 6);
    EXPECT_EQ(font->advance('L'), 4);
    EXPECT_EQ(font->advance('I'), 2);
    // (0, 0) and (2, 5) hit the L's stem and foot; (2, 4) lies in its empty corner.
    EXPECT_TRUE(framePointTest(*l, 0, 0));
    EXPECT_TRUE(framePointTest(*l, 2, 5));
    EXPECT_FALSE(framePointTest(*l, 2, 4));
}

}  // namespace
}  // namespace tessary
