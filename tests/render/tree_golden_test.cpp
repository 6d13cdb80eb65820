// A small scene of sprite nodes, encoded with the sprite writer, drawn by the engine into a 32-bit
// surface and compared pixel for pixel with tests/golden/image_tree_scene.png.
//
// The golden picture was made by this test: run test_render with TESSARY_WRITE_GOLDEN=1 and the
// filter ImageTreeGolden.*; it writes the PNG with stb_image_write instead of comparing. It was
// then checked by eye (a red square with a soft edge under a blue ring, a tinted and a faded copy,
// a horizontal strip of stripes, a green diamond beside a hidden one, on a dark blue background).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "authoring/sprite_encoder.h"
#include "golden_support.h"
#include "render/sprite_node.h"
#include "sprite_test_support.h"
#include "tree_test_support.h"

namespace tessary {
namespace {

const std::string kGolden = std::string(TESSARY_SOURCE_DIR) + "/tests/golden/image_tree_scene.png";

RgbaImage softSquare() {
    RgbaImage image(12, 12);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            bool edge = x == 0 || y == 0 || x == 11 || y == 11;
            image.set(x, y, 220, 40, 30, edge ? 128 : 255);
        }
    return image;
}

RgbaImage ring() {
    RgbaImage image(11, 11);
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 11; ++x) {
            int32_t d = (x - 5) * (x - 5) + (y - 5) * (y - 5);
            if (d >= 9 && d <= 25) image.set(x, y, 40, 80, 240);
        }
    return image;
}

RgbaImage stripes() {
    RgbaImage image(6, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x) image.set(x, y, x < 3 ? 250 : 30, 200, x < 3 ? 30 : 250);
    return image;
}

RgbaImage diamond(uint8_t green) {
    RgbaImage image(9, 9);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x)
            if (std::abs(x - 4) + std::abs(y - 4) <= 4) image.set(x, y, 20, green, 60);
    return image;
}

std::unique_ptr<SpriteResource> encoded(const char *name, std::vector<RgbaImage> frames, int32_t hotX, int32_t hotY,
                                        int opaqueBytes, testing_support::ReadBack &keep) {
    SpriteEncoder encoder(RtString(name), 1);
    SpriteActionSource &action = encoder.addAction(RtString("a"), 1);
    for (RgbaImage &image : frames) encoder.addFrame(action, std::move(image), hotX, hotY, 1, 0);
    SpriteEncodeOptions options;
    options.opaqueBytes = opaqueBytes;
    keep = testing_support::readBack(encoder.payload(options));
    return std::move(keep.sprite);
}

TEST(ImageTreeGolden, SceneMatchesTheGoldenPicture) {
    testing_support::NewestArchiveState archiveState;
    testing_support::ReadBack keep[4];
    auto square = encoded("square", {softSquare()}, 0, 0, 3, keep[0]);
    auto circle = encoded("ring", {ring()}, 5, 5, 2, keep[1]);
    auto strip = encoded("strip", {stripes()}, 0, 0, 4, keep[2]);
    auto gem = encoded("gem", {diamond(90), diamond(230)}, 4, 4, 3, keep[3]);
    ASSERT_TRUE(square && circle && strip && gem);

    test::RecordingEngine r(64, 48);
    r.engine.setBackground(0xFF101838u);
    ImageTree &tree = *r.engine.tree();

    // A group whose children cover each other by depth, not by order of creation.
    TreeNode *group = tree.addNode(nullptr, std::make_unique<TreeNode>());
    group->setPosition(6, 4);
    SpriteNode *ringNode = tree.add(group, std::make_unique<SpriteNode>(circle.get(), nullptr));
    ringNode->setPosition(12, 10);
    ringNode->setDepth(2);
    tree.add(group, std::make_unique<SpriteNode>(square.get(), nullptr))->setPosition(2, 2);

    // A tinted copy and a faded copy (the fade goes through the parent's transform).
    SpriteNode *tinted = tree.add(nullptr, std::make_unique<SpriteNode>(square.get(), nullptr));
    tinted->setPosition(34, 4);
    ColorTransform tint;
    tint.set(128, 0, 255, 0, 0, 200, 255);
    tinted->setColorTransform(tint);
    TreeNode *fader = tree.addNode(nullptr, std::make_unique<TreeNode>());
    ColorTransform fade;
    fade.set(255, 0, 255, 0, 255, 0, 100);
    fader->setColorTransform(fade);
    tree.add(fader, std::make_unique<SpriteNode>(circle.get(), nullptr))->setPosition(54, 10);

    // A strip across the window, a visible gem, a hidden one, and a gem under a draw-disabled parent.
    SpriteNode *stripNode = tree.add(nullptr, std::make_unique<SpriteNode>(strip.get(), nullptr));
    stripNode->setPosition(3, 26);
    stripNode->setTileMode(TileHorizontal);
    SpriteNode *shown = tree.add(nullptr, std::make_unique<SpriteNode>(gem.get(), nullptr));
    shown->setPosition(10, 40);
    SpriteNode *hidden = tree.add(nullptr, std::make_unique<SpriteNode>(gem.get(), nullptr));
    hidden->setPosition(24, 40);
    hidden->setVisible(0);
    SpriteNode *disabled = tree.add(nullptr, std::make_unique<SpriteNode>(square.get(), nullptr));
    disabled->setPosition(40, 34);
    disabled->setVisible(2);
    tree.add(disabled, std::make_unique<SpriteNode>(gem.get(), nullptr))->setPosition(14, 6);

    r.frame();
    // Incremental changes after the first frame: a step of the gem, a move of the ring.
    shown->step(true, 30);
    ringNode->setPosition(13, 11);
    std::vector<Rect> second = r.frame();
    EXPECT_FALSE(second.empty());
    EXPECT_LT(second.size(), 4u);

    ScreenPixels incremental = r.engine.captureScreen();
    ASSERT_EQ(incremental.width, 64);
    // Whatever was repainted piecewise equals a repaint of the whole window.
    r.engine.dirtyList().add(r.engine.windowRect());
    r.frame();
    ScreenPixels full = r.engine.captureScreen();
    EXPECT_EQ(incremental.rgba, full.rgba);

    testing::expectMatchesGolden(full, kGolden);
}

}  // namespace
}  // namespace tessary
