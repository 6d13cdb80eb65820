/*
 * Checks the engine's cursor images. updateCursor(name, animate, x, y) resolves the name through a
 * sprite lookup and keeps one node per image name directly under the main root, at the cursor
 * depth. It hides the system cursor while an image shows and restores it when given no name. The
 * fixture supplies its own lookup for two images, while the archive suite at the end lets the
 * engine find images in its archive instead. SDL's cursor visibility is global, so each case first
 * re-enables it.
 */
#include <gtest/gtest.h>

#include "render/sprite_node.h"
#include "tree_test_support.h"

namespace tessary {
namespace {

class CursorSprite : public testing::Test {
protected:
    CursorSprite() : r(60, 40) {
        // With these last two arguments the 3 x 3 white block lands with its top-left one pixel up
        // and left of the mouse: with the mouse at (20, 10) it covers (19, 9) to (21, 11).
        arrow = test::solidSprite("arrow.bmp", 3, 3, 0xFFFFFF, -1, -1);
        // A two-frame hand so that animation shows.
        hand = std::make_unique<SpriteResource>(RtString("hand.bmp"), 2);
        // Two frames of different sizes, so a change of frame index can be seen.
        std::vector<SpriteFrame> frames;
        frames.push_back(test::solidFrame(2, 2, 0x00FF00));
        frames.push_back(test::solidFrame(4, 4, 0x00FF00));
        hand->addAction(test::action("a", 1, std::move(frames), 30));
        // Any other name resolves to null, which the unknown-image case relies on.
        r.engine.setSpriteLookup([this](const RtString &name) -> SpriteResource * {
            if (name == "arrow.bmp") return arrow.get();
            if (name == "hand.bmp") return hand.get();
            return nullptr;
        });
        SDL_ShowCursor(SDL_ENABLE);
    }
    SpriteNode *cursorNode(const char *name) {
        TreeNode *node = r.engine.tree()->findByName(name);
        return node ? node->asSprite() : nullptr;
    }

    test::RecordingEngine r;
    std::unique_ptr<SpriteResource> arrow, hand;
};

TEST_F(CursorSprite, ShowsTheImageAtTheMouseInsteadOfTheSystemCursor) {
    RtString name("arrow.bmp");
    r.engine.updateCursor(&name, false, 20, 10);
    SpriteNode *node = cursorNode("arrow.bmp");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(node->depth(), SpriteEngine::kCursorDepth);
    EXPECT_FALSE(node->hitTestable());
    EXPECT_EQ(node->owner(), nullptr);
    EXPECT_EQ(node->parent(), r.engine.tree()->mainRoot());
    r.frame();
    EXPECT_EQ(test::pixelAt(r.surface.get(), 19, 9), 0xFFFFFFu) << "hot spot at the mouse";
    EXPECT_EQ(test::pixelAt(r.surface.get(), 22, 12), 0u);

    // The same node moves with the mouse; no second node is made.
    r.engine.updateCursor(&name, false, 30, 20);
    EXPECT_EQ(cursorNode("arrow.bmp"), node);
    EXPECT_EQ(r.engine.tree()->mainRoot()->children().size(), 1u);
    // The frame repaints both the old block (19..21, 9..11) and the one at the new mouse position
    // (29..31, 19..21).
    EXPECT_EQ(test::coverage(r.frame(), 60, 40), test::coverage({{19, 9, 21, 11}, {29, 19, 31, 21}}, 60, 40));
}

TEST_F(CursorSprite, SwitchingImagesHidesTheLastOneAndNoneRestoresTheSystemCursor) {
    RtString arrowName("arrow.bmp"), handName("hand.bmp");
    r.engine.updateCursor(&arrowName, false, 5, 5);
    r.engine.updateCursor(&handName, false, 5, 5);
    EXPECT_EQ(cursorNode("arrow.bmp")->visible(), 0);
    EXPECT_EQ(cursorNode("hand.bmp")->visible(), 1);
    // A null name hides the current image node rather than removing it, and gives the system
    // cursor back.
    r.engine.updateCursor(nullptr, false, 5, 5);
    EXPECT_EQ(cursorNode("hand.bmp")->visible(), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Nodes stay in the tree and come back visible.
    r.engine.updateCursor(&arrowName, false, 5, 5);
    EXPECT_EQ(cursorNode("arrow.bmp")->visible(), 1);
}

TEST_F(CursorSprite, AnimatesOnlyWhenSetByAnAction) {
    RtString name("hand.bmp");
    r.engine.updateCursor(&name, false, 5, 5);
    r.engine.updateCursor(&name, false, 5, 5);
    EXPECT_EQ(cursorNode("hand.bmp")->frameIndex(), 0);
    // Only calls with the animate flag set advance the frame, and with two frames the index wraps:
    // 0, 1, 0.
    r.engine.updateCursor(&name, true, 5, 5);
    EXPECT_EQ(cursorNode("hand.bmp")->frameIndex(), 1);
    r.engine.updateCursor(&name, true, 5, 5);
    EXPECT_EQ(cursorNode("hand.bmp")->frameIndex(), 0);
}

TEST_F(CursorSprite, UnknownImageChangesNothing) {
    RtString name("missing.bmp");
    r.engine.updateCursor(&name, true, 5, 5);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_TRUE(r.engine.tree()->mainRoot()->children().empty());
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

// Without a lookup of its own the engine finds cursor images in its archive; a new archive takes
// the cursor nodes of the old one's pictures away with it.
TEST(CursorSpriteArchive, ImagesComeFromTheArchiveAndGoWithIt) {
    test::RecordingEngine r(20, 20);
    ASSERT_NE(r.engine.archive(), nullptr);
    // The cursor image lives in the archive; `kept` does not, so its node must outlive the reset
    // below.
    Resource *added = r.engine.archive()->addResource(test::solidSprite("pointer", 2, 2, 0xFFFFFF));
    ASSERT_NE(added, nullptr);
    auto keep = test::solidSprite("kept", 2, 2, 0xFFFFFF);
    SpriteNode *other = r.engine.tree()->add(nullptr, std::make_unique<SpriteNode>(keep.get(), nullptr));
    RtString name("pointer");
    r.engine.updateCursor(&name, false, 3, 3);
    ASSERT_NE(r.engine.tree()->findByName("pointer"), nullptr);
    // Drawing once puts the cursor on screen, so its removal has an area to repaint.
    r.frame();

    r.engine.resetResources();
    EXPECT_EQ(r.engine.tree()->findByName("pointer"), nullptr);
    EXPECT_EQ(r.engine.archive()->findSprite(name), nullptr);
    EXPECT_EQ(r.engine.tree()->mainRoot()->children().size(), 1u);
    EXPECT_EQ(r.engine.tree()->mainRoot()->children().front().get(), other);
    // Only the cursor's 2 x 2 block at (3, 3) is repainted; the kept node did not change.
    EXPECT_EQ(r.frame(), (std::vector<Rect>{{3, 3, 4, 4}})) << "the cursor's area is repainted";
    r.engine.updateCursor(&name, false, 3, 3);  // nothing of that name any more
    EXPECT_EQ(r.engine.tree()->findByName("pointer"), nullptr);
    // Leaves SDL's global cursor enabled for whatever runs next.
    SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace
}  // namespace tessary
