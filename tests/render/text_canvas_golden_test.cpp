// Text in the fixture projects' pixel font (made from its PNG grid by the font encoder) in each
// alignment, and a canvas drawn with every pen size, erase, putpixel, save and restore, drawn by
// the engine and compared pixel for pixel with tests/golden/text_and_canvas.png.
//
// The golden picture was made by this test: run test_render with TESSARY_WRITE_GOLDEN=1 and the
// filter TextCanvasGolden.*; it writes the PNG with stb_image_write instead of comparing. It was
// then checked by eye: on dark grey, white "AB" over "ABCDE" left, yellow centred, cyan right,
// green "007" beside a red "X" on a blue box; below, a canvas whose top half is a fan of lines of
// sizes 1 to 15, with single stamps along the bottom, and a lower area erased to dark red.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "authoring/font_encoder.h"
#include "font_test_support.h"
#include "golden_support.h"
#include "render/canvas_node.h"
#include "render/canvas_pen.h"
#include "render/canvas_resource.h"
#include "render/text_box_node.h"
#include "render/text_display.h"
#include "tree_test_support.h"

namespace tessary {
namespace {

const std::string kSource = std::string(TESSARY_SOURCE_DIR);
const std::string kGolden = kSource + "/tests/golden/text_and_canvas.png";

std::unique_ptr<FontResource> fixtureFont() {
    RgbaImage sheet;
    if (!loadRgbaImage(kSource + "/tests/projects/every_feature/fonts/hud.png", sheet)) return nullptr;
    std::ifstream list(kSource + "/tests/projects/every_feature/fonts/hud.txt", std::ios::binary);
    std::string text;
    for (char c : std::string(std::istreambuf_iterator<char>(list), {}))
        if (c != '\n') text += c;
    std::vector<uint16_t> codes;
    FontSource source;
    source.name = RtString("hud");
    source.lineHeight = 7;
    if (!codesFromText(text, codes) || !glyphsFromGrid(sheet, FontGrid{4, 6, 1, true}, codes, source.glyphs))
        return nullptr;
    return test::readFont(fontPayload(source, test::fontOptions()));
}

void drawCanvas(CanvasResource &canvas) {
    CanvasPen pen;
    eraseCanvas(canvas, 80, 0, 0, 0);
    for (int32_t size = 1; size <= 15; ++size) {
        setPen(pen, 255 - size * 10, size * 16, 120, 0, size);
        movePen(pen, 4 + (size - 1) * 6, 2);
        lineTo(canvas, pen, 40 + (size - 1) * 3, 40);
    }
    saveCanvas(canvas);
    setPen(pen, 255, 255, 255, 0, 15);
    lineTo(canvas, pen, 0, 0);  // undone by the restore below
    restoreCanvas(canvas);
    for (int32_t size : {1, 2, 3, 4, 8, 13}) {
        setPen(pen, 255, 255, 0, 0.5, size);
        putPixel(canvas, pen, 2 + size * 6, 44);
    }
    // Off the canvas: clipped lines and stamps write nothing.
    movePen(pen, -100, -100);
    lineTo(canvas, pen, -5, 200);
}

TEST(TextCanvasGolden, SceneMatchesTheGoldenPicture) {
    test::RecordingEngine r(96, 120);
    r.engine.setBackground(0xFF303030u);
    ResourceArchive &archive = *r.engine.archive();
    auto *font = static_cast<FontResource *>(archive.addResource(fixtureFont()));
    ASSERT_NE(font, nullptr);
    ImageTree &tree = *r.engine.tree();

    const RtString twoLines("AB\nABCDE");
    TextDisplay left(tree, archive, twoLines, RtString("hud"), TextPlacement{0, 255, 255, 255, 2, 2}, TextOwner{});
    TextDisplay centred(tree, archive, twoLines, RtString("hud"), TextPlacement{1, 255, 255, 0, 34, 2}, TextOwner{});
    TextDisplay right(tree, archive, twoLines, RtString("hud"), TextPlacement{2, 0, 255, 255, 62, 2}, TextOwner{});
    TextDisplay number(tree, archive, RtString("007"), RtString("hud"), TextPlacement{0, 0, 255, 0, 2, 20},
                       TextOwner{});
    // Centred on an owner box by x = y = -2.
    auto ownerCanvas = std::make_unique<CanvasResource>(RtString("box"), 20, 11, false);
    eraseCanvas(*ownerCanvas, 0, 0, 160, 0);
    CanvasNode *ownerNode = tree.add(nullptr, std::make_unique<CanvasNode>(ownerCanvas.get(), nullptr));
    ownerNode->setPosition(40, 18);
    TextDisplay mark(tree, archive, RtString("X"), RtString("hud"), TextPlacement{0, 255, 0, 0, -2, -2},
                     TextOwner{nullptr, ownerNode, 20, 11});
    ASSERT_TRUE(left.valid() && centred.valid() && right.valid() && number.valid() && mark.valid());

    auto canvas = makeActorCanvas(RtString("canvas"), 92, 80);
    CanvasNode *canvasNode = tree.add(nullptr, std::make_unique<CanvasNode>(canvas.get(), nullptr));
    canvasNode->setPosition(2, 36);
    r.frame();
    drawCanvas(*canvas);
    // The canvas after a resize keeps its drawing and the new rows show nothing.
    canvasNode->resize(92, 82);
    left.box()->setLine(1, RtString("A-B"));
    std::vector<Rect> second = r.frame();
    EXPECT_FALSE(second.empty());

    ScreenPixels incremental = r.engine.captureScreen();
    r.engine.dirtyList().add(r.engine.windowRect());
    r.frame();
    ScreenPixels full = r.engine.captureScreen();
    EXPECT_EQ(incremental.rgba, full.rgba);

    testing::expectMatchesGolden(full, kGolden);
}

}  // namespace
}  // namespace tessary
