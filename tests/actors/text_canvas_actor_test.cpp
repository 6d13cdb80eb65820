/*
 * Exercises canvas and text actors built through the test services' model. A canvas actor gets a
 * canvas that is shared by name and carries a use count; later actors of the same name join it,
 * and setBox resizes it only above a minimum width. A text actor gets a text display whose box is
 * sized from the font's advances and line height. addFont supplies that font by encoding a
 * two-glyph font and reading it back into the model's resources, and the tests follow the font's
 * use count as text is set, changed and removed.
 */
#include "actor_test_support.h"
#include "authoring/font_encoder.h"
#include "data/resource_archive.h"
#include "render/canvas_node.h"
#include "render/canvas_resource.h"
#include "render/font_resource.h"
#include "render/text_box_node.h"

namespace tessary::testing {
namespace {

using TextCanvasActorTest = ActorTest;

// A font of A and B (advances 6 and 7, line height 10) in the model's archive.
FontResource &addFont(TestServices &s) {
    // Each glyph is a fully white 4x8 image; only the advances and the line height matter for the
    // sizes checked below.
    FontSource source;
    source.name = RtString("font");
    source.lineHeight = 10;
    for (auto [code, advance] : {std::pair<uint16_t, int32_t>{'A', 6}, {'B', 7}}) {
        RgbaImage image(4, 8);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 4; ++x) image.set(x, y, 255, 255, 255);
        source.glyphs.push_back(FontGlyph{code, image, advance});
    }
    // Written and read in the newest archive layout; the names state is put back afterwards.
    const StoredStringState saved = storedStringState();
    // The stored string state is global, so it is saved first and put back after the read, or
    // later tests would run under this layout.
    storedStringState() = StoredStringState{true, true, 5, 0};
    SpriteEncodeOptions options;
    options.names = storedStringState();
    std::vector<uint8_t> payload = fontPayload(source, options);
    // The payload is read back through an SDL memory stream over the vector, so the vector must
    // outlive the read.
    RWopsPtr stream(SDL_RWFromConstMem(payload.data(), int(payload.size())));
    std::unique_ptr<FontResource> font = readFontResource(stream.get(), stream.get());
    storedStringState() = saved;
    // The model's resources take ownership of the font; the returned reference points at the font
    // they hold.
    return *s.model.resources().addResource(std::move(font))->asFont();
}

TEST_F(TextCanvasActorTest, CanvasActorsShareAFreshCanvasAndResizeWithinTheirRules) {
    TestServices s;
    // A fresh canvas is 50x40 with alpha and kFresh pixels; (49, 39) is its last pixel.
    Actor &a = *s.model.construct(RtString("paper"), ActorKind::canvas, ActorShape{kNoActor, 50, 40, false, {}});
    ASSERT_NE(a.canvas, nullptr);
    ASSERT_NE(a.node->asCanvas(), nullptr);
    EXPECT_EQ(a.node->asCanvas()->canvas(), a.canvas);
    EXPECT_TRUE(a.canvas->pixels().alpha());
    EXPECT_EQ(a.canvas->pixels().at(49, 39), CanvasPixels::kFresh);
    // A second actor of the same name joins the existing canvas: its own 10x10 size is ignored and
    // the use count rises to 2.
    Actor &b = *s.model.construct(RtString("paper"), ActorKind::canvas, ActorShape{kNoActor, 10, 10, false, {}});
    EXPECT_EQ(b.canvas, a.canvas);
    EXPECT_EQ(a.canvas->useCount, 2);
    EXPECT_EQ(s.model.width(b), 50);

    s.model.setBox(a, 5, 6, 10, 80);  // below 15 wide: the canvas keeps its size
    EXPECT_EQ(s.model.width(a), 50);
    // At 60 wide the canvas grows, and new columns such as x = 55 start as kFresh.
    s.model.setBox(a, 5, 6, 60, 30);
    EXPECT_EQ(s.model.width(a), 60);
    EXPECT_EQ(s.model.height(a), 30);
    EXPECT_EQ(a.canvas->pixels().at(55, 0), CanvasPixels::kFresh);
}

TEST_F(TextCanvasActorTest, TextActorsShowTheirTextAndGrowTheBoxOnlyWhenNeeded) {
    TestServices s;
    FontResource &font = addFont(s);
    Actor &a = *s.model.construct(RtString("score"), ActorKind::animated, {});
    TextObject text;
    text.text = RtString("AB");
    text.fontName = RtString("font");
    // "AB" measures 6 + 7 = 13 wide and one line of height 10, which sets the actor's box.
    s.model.setText(a, text);
    ASSERT_NE(a.textDisplay, nullptr);
    TextBoxNode *box = a.textDisplay->box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->owner(), &a);
    // The box is parented to the actor's node only when the actor has one.
    if (a.node) {
        EXPECT_EQ(box->parent(), a.node);
    }
    EXPECT_EQ(s.model.width(a), 13);
    EXPECT_EQ(s.model.height(a), 10);
    EXPECT_EQ(font.useCount, 1);

    // "B" is 7 wide, inside the 13-wide box, so the box is kept and only its first line changes.
    s.model.setTextString(a, RtString("B"));
    EXPECT_EQ(a.textDisplay->box(), box);  // fits: the same box shows it
    EXPECT_EQ(box->line(0).text, (std::vector<uint16_t>{'B'}));
    // "ABAB" needs 2 * 13 = 26, wider than the box, so the box grows; the font is still counted
    // once for this actor.
    s.model.setTextString(a, RtString("ABAB"));
    ASSERT_NE(a.textDisplay->box(), nullptr);
    EXPECT_EQ(s.model.width(a), 26);
    EXPECT_EQ(font.useCount, 1);

    // Removing the text drops the display and its hold on the font.
    s.model.setText(a, std::nullopt);
    EXPECT_EQ(a.textDisplay, nullptr);
    EXPECT_EQ(font.useCount, 0);

    TextObject missing = text;
    missing.fontName = RtString("nofont");
    // A font name that is not among the resources gives no display at all.
    s.model.setText(a, missing);
    EXPECT_EQ(a.textDisplay, nullptr);
}

}  // namespace
}  // namespace tessary::testing
