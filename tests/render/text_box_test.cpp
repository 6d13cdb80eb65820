/*
 * Checks how TextBoxNode lays out lines and how TextDisplay builds one from a string, font name,
 * placement and owner. TextScene gives each test a 64x48 recording engine with a test font in its
 * archive; the font's glyphs advance 6 for A, 7 for B and 8 for C. Boxes are added at the tree
 * root, either directly or by a TextDisplay. Row positions, glyph x values, cuts, clone state,
 * owner centring, font use counts, drawn pixels and measured sizes are then read back.
 */
#include "render/text_box_node.h"

#include <gtest/gtest.h>

#include "data/resource_archive.h"
#include "font_test_support.h"
#include "render/image_tree.h"
#include "render/sprite_node.h"
#include "render/text_display.h"
#include "tree_test_support.h"

namespace tessary {
namespace {

using test::abcFont;
using test::makeFont;

struct TextScene {
    test::RecordingEngine screen{64, 48};
    FontResource *font;
    // keepCut is passed to the font. As the cut test shows, 1 keeps the character that crosses the
    // box edge and 0 drops it. lineHeight sets the row spacing.
    explicit TextScene(uint16_t keepCut = 0, int32_t lineHeight = 10) {
        font =
            static_cast<FontResource *>(screen.engine.archive()->addResource(makeFont(abcFont(), lineHeight, keepCut)));
    }
    ImageTree &tree() { return *screen.engine.tree(); }
    TextBoxNode *box(int32_t width, int32_t height, int32_t alignment) {
        // The box gets the scene font, its size, 0, the alignment and no owner, and is added at
        // the tree root.
        return tree().add(nullptr, std::make_unique<TextBoxNode>(font, width, height, 0, alignment, nullptr));
    }
};

// Where each character's glyph node sits in its line (-1: no node).
std::vector<int32_t> glyphXs(const TextBoxNode &box, int32_t row) {
    // The list holds one entry per character; a character with no glyph node is recorded as -1.
    std::vector<int32_t> xs;
    for (SpriteNode *glyph : box.line(row).glyphs) xs.push_back(glyph ? glyph->localX() : -1);
    return xs;
}

TEST(TextBox, LinesAreAlignedInTheBox) {
    struct Case {
        int32_t alignment;
        int32_t offset;
    };
    // "AB" is 13 wide in a 30-wide box. Centred gives (30 - 13) / 2 = 8 and right gives 17.
    for (Case c : {Case{AlignLeft, 0}, Case{AlignCentre, (30 - 13) / 2}, Case{AlignRight, 30 - 13}}) {
        TextScene scene;
        TextBoxNode *box = scene.box(30, 10, c.alignment);
        box->setLine(0, RtString("AB"));
        ASSERT_NE(box->line(0).lineNode, nullptr);
        EXPECT_EQ(box->line(0).lineNode->localX(), c.offset) << "alignment " << c.alignment;
        EXPECT_EQ(box->line(0).width, 13);
    }
}

TEST(TextBox, GlyphsFollowThePenAndZeroWidthGlyphsOnlyAdvance) {
    TextScene scene;
    TextBoxNode *box = scene.box(100, 20, AlignLeft);
    box->setLine(0, RtString("ABC"));
    // Each glyph starts where the previous advance ends: A at 0, B at 0 + 6, C at 6 + 7.
    EXPECT_EQ(glyphXs(*box, 0), (std::vector<int32_t>{0, 6, 13}));
    // A glyph's depth is its index in the line.
    EXPECT_EQ(box->line(0).glyphs[2]->depth(), 2);
    // The space is the blank code: it advances by the average advance and has no pixels.
    box->setLine(1, RtString("A C"));
    EXPECT_EQ(glyphXs(*box, 1), (std::vector<int32_t>{0, -1, 6 + scene.font->averageAdvance}));
    // Rows are spaced by the line height, so row 1 is at 10. Each line node's depth is the base
    // plus its row.
    EXPECT_EQ(box->line(1).lineNode->localY(), 10);
    EXPECT_EQ(box->line(1).lineNode->depth(), TextBoxNode::kLineDepthBase + 1);
    // A row below the box is kept but not built.
    box->setLine(2, RtString("A"));
    // Row 2 would start at y 20, which is the bottom of a 20-high box.
    EXPECT_EQ(box->line(2).lineNode, nullptr);
}

// The 13-wide box holds "AB" exactly, and C crosses the edge. keepCut decides whether C is dropped
// (cut 2) or kept (cut 3).
TEST(TextBox, ALineTooWideLosesOrKeepsTheCharacterCrossingTheEdge) {
    for (uint16_t keep : {0, 1}) {
        TextScene scene(keep);
        TextBoxNode *box = scene.box(13, 10, AlignLeft);
        box->setLine(0, RtString("ABC"));
        EXPECT_EQ(box->line(0).cut, keep ? 3 : 2);
        EXPECT_EQ(glyphXs(*box, 0).size(), size_t(keep ? 3 : 2));
    }
}

// With a line height of 0, the 3-high box still reports 3 visible rows, and row 0 is built.
TEST(TextBox, AZeroLineHeightStillCountsRows) {
    TextScene scene(0, 0);
    TextBoxNode *box = scene.box(100, 3, AlignLeft);
    EXPECT_EQ(box->lineHeight(), 0);
    EXPECT_EQ(box->visibleRows(), 3);
    box->setLine(0, RtString("AB"));
    EXPECT_NE(box->line(0).lineNode, nullptr);
}

TEST(TextBox, ACloneHasTheSameLinesAndNoOwner) {
    TextScene scene;
    // A non-null owner makes the box's glyphs hit-testable. The pointer is only passed along here.
    auto *owner = reinterpret_cast<Actor *>(0x10);
    TextBoxNode *box =
        scene.tree().add(nullptr, std::make_unique<TextBoxNode>(scene.font, 100, 20, 0, AlignRight, owner));
    box->setLine(0, RtString("AB"));
    box->setLine(1, RtString("C"));
    EXPECT_TRUE(box->line(0).glyphs[0]->hitTestable());
    auto copy = box->clone();
    TextBoxNode *clone =
        scene.tree().add(nullptr, std::unique_ptr<TextBoxNode>(static_cast<TextBoxNode *>(copy.release())));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->owner(), nullptr);
    EXPECT_EQ(clone->alignment(), AlignRight);
    ASSERT_EQ(clone->rowCount(), 2);
    EXPECT_EQ(glyphXs(*clone, 0), glyphXs(*box, 0));
    // Right aligned in 100, "C" of width 8 starts at 92.
    EXPECT_EQ(clone->line(1).lineNode->localX(), 100 - 8);
    EXPECT_FALSE(clone->line(0).glyphs[0]->hitTestable());
}

TEST(TextDisplay, SplitsLinesAlignsAndCentresOnItsOwner) {
    TextScene scene;
    TreeNode *ownerNode = scene.tree().add(nullptr, std::make_unique<TreeNode>());
    // The owner node has an area of 100 by 40, which the box is centred in.
    TextOwner owner{nullptr, ownerNode, 100, 40};
    {
        TextDisplay text(scene.tree(), *scene.screen.engine.archive(), RtString("AB\nC"), RtString("font"),
                         TextPlacement{3, 255, 0, 0, -2, -2}, owner);
        ASSERT_TRUE(text.valid());
        TextBoxNode *box = text.box();
        EXPECT_EQ(box->parent(), ownerNode);
        // The line break is measured too: it takes the space glyph's advance.
        EXPECT_EQ(box->boxWidth(), 6 + 7 + 4 + 8);
        EXPECT_EQ(box->boxHeight(), 20);
        EXPECT_EQ(box->alignment(), AlignLeft);  // code 3 with two lines
        EXPECT_EQ(box->line(1).lineNode->localY(), 10);
        // x is (100 - 25) / 2 = 37. y comes out as (40 - 10) / 2 = 15, using 10 and not the box
        // height of 20.
        EXPECT_EQ(box->localX(), (100 - 25) / 2);
        EXPECT_EQ(box->localY(), (40 - 10) / 2);
        EXPECT_EQ(box->localColor().redMultiplier, 255);
        EXPECT_EQ(box->localColor().greenMultiplier, 0);
        // The display holds one use of the font while it lives. When the display is destroyed, the
        // count drops to 0 and its box leaves the owner node.
        EXPECT_EQ(scene.font->useCount, 1);
    }
    EXPECT_EQ(scene.font->useCount, 0);
    EXPECT_TRUE(ownerNode->children().empty());

    TextDisplay single(scene.tree(), *scene.screen.engine.archive(), RtString("AB"), RtString("font"),
                       TextPlacement{3, 255, 255, 255, 5, 6}, owner);
    EXPECT_EQ(single.box()->alignment(), AlignCentre);
    // With x 5 and y 6 the box is not centred. x is used as given.
    EXPECT_EQ(single.box()->localX(), 5);

    TextDisplay missing(scene.tree(), *scene.screen.engine.archive(), RtString("AB"), RtString("nofont"),
                        TextPlacement{}, owner);
    // There is no font called "nofont", so the display is not valid.
    EXPECT_FALSE(missing.valid());
}

TEST(TextDisplay, SurvivesItsBoxGoingWithTheOwnersNode) {
    TextScene scene;
    TreeNode *ownerNode = scene.tree().add(nullptr, std::make_unique<TreeNode>());
    auto text = std::make_unique<TextDisplay>(scene.tree(), *scene.screen.engine.archive(), RtString("ABC"),
                                              RtString("font"), TextPlacement{}, TextOwner{nullptr, ownerNode, 0, 0});
    // Removing the owner's node takes the box with it. The display then reports no box, and
    // destroying it still releases the font.
    scene.tree().removeNode(ownerNode);
    EXPECT_EQ(text->box(), nullptr);
    text.reset();
    EXPECT_EQ(scene.font->useCount, 0);
}

TEST(TextDisplay, GlyphsAreDrawnInTheTextColour) {
    TextScene scene;
    TextDisplay text(scene.tree(), *scene.screen.engine.archive(), RtString("AB"), RtString("font"),
                     TextPlacement{0, 0, 255, 0, 10, 10}, TextOwner{});
    scene.screen.frame();
    SDL_Surface *s = scene.screen.surface.get();
    // Pixel (12,12) lies inside the A drawn at (10,10). Only its green channel is set, matching
    // the text colour.
    EXPECT_EQ(test::pixelAt(s, 12, 12) & 0xFF00FFu, 0u);
    EXPECT_GT((test::pixelAt(s, 12, 12) >> 8) & 0xFF, 200u);
    EXPECT_EQ(test::pixelAt(s, 15, 12), 0u);  // between the 5-pixel A and the B
    // The box is as wide as "AB": of "CA" only the C fits.
    text.box()->setLine(0, RtString("CA"));
    EXPECT_EQ(text.box()->line(0).cut, 1);
    scene.screen.frame();
    EXPECT_NE(test::pixelAt(s, 15, 12), 0u);
}

TEST(TextDisplay, MeasuresTheWidestLineByTheLineCount) {
    TextScene scene;
    TextSize size = measureText(*scene.screen.engine.archive(), RtString("font"), RtString("AB\nABC\n"));
    // The widest line, "ABC", is 6 + 7 + 8 = 21. The two newlines give three rows of 10, so the
    // height is 30.
    EXPECT_EQ(size.width, 21);
    EXPECT_EQ(size.height, 30);
    // An unknown font name measures as 0 by 0.
    size = measureText(*scene.screen.engine.archive(), RtString("other"), RtString("AB"));
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
}

}  // namespace
}  // namespace tessary
