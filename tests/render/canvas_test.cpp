/*
 * Exercises the canvas drawing layer: pen clamping, pen stamps, line drawing with clipping,
 * erasing, saving and restoring, resizing, reading stored pixel records, and canvas nodes drawn
 * and hit-tested in an image tree. `pen` builds an ink pen of a given size, and `inked` turns a
 * canvas into the set of pixels that differ from a fill value, so most tests draw on a canvas
 * created with `true` (checked against fill 0) and compare point sets. The record test changes the
 * shared stored-string state and puts the saved copy back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "authoring/canvas_pixels_writer.h"
#include "data/stream.h"
#include "render/canvas_node.h"
#include "render/canvas_pen.h"
#include "render/canvas_resource.h"
#include "render/collision_query.h"
#include "render/image_tree.h"
#include "render/node_coordinates.h"
#include "render/sprite_node.h"
#include "tree_test_support.h"

namespace tessary {
namespace {

// Ink colour for every pen built by `pen`; the screen test expects its low 24 bits to show
// unchanged where it is drawn.
constexpr uint32_t kInk = 0xFF112233u;

using Points = std::set<std::pair<int32_t, int32_t>>;

// The pixels that differ from the fill value.
Points inked(const CanvasResource &canvas, uint32_t fill) {
    // Scans every pixel row by row; because the result is an ordered set, comparing it with an
    // expected `Points` ignores the order in which pixels were drawn.
    Points points;
    const CanvasPixels &p = canvas.pixels();
    for (int32_t y = 0; y < p.height(); ++y)
        for (int32_t x = 0; x < p.width(); ++x)
            if (p.at(x, y) != fill) points.insert({x, y});
    return points;
}

// Sets the fields directly instead of calling `setPen`, so sizes outside the clamped range, such
// as 0, reach `putPixel` unchanged.
CanvasPen pen(int32_t size) {
    CanvasPen p;
    p.color = kInk;
    p.size = size;
    return p;
}

// Traced from the table: red 300 becomes 0xFF, green -4 becomes 0, and transparency 0.5 gives
// alpha 0x7F; size 40 becomes 15, and 0 or -9 become 1. Transparency 0 or below gives alpha 0xFF,
// and 1 or above gives alpha 0.
TEST(CanvasPen, SetPenClampsEveryArgument) {
    struct Case {
        int32_t r, g, b;
        double transp;
        int32_t size;
        uint32_t color;
        int32_t expectedSize;
    };
    // A NaN transparency is expected to act like 0, giving full alpha.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case &c : {Case{300, -4, 128, 0.5, 40, 0x7FFF0080u, 15}, Case{1, 2, 3, 0, 0, 0xFF010203u, 1},
                          Case{0, 0, 0, 1.0, 7, 0x00000000u, 7}, Case{0, 0, 0, -3, -9, 0xFF000000u, 1},
                          Case{0, 0, 0, nan, 15, 0xFF000000u, 15}, Case{0, 0, 0, 7, 15, 0x00000000u, 15}}) {
        CanvasPen p;
        setPen(p, c.r, c.g, c.b, c.transp, c.size);
        EXPECT_EQ(p.color, c.color) << c.r << " " << c.transp;
        EXPECT_EQ(p.size, c.expectedSize);
    }
}

// Pixel counts step through 1, 4, 9, 16, 25 and 36, so the stamp is a square whose side grows only
// at certain sizes (sizes 4 through 7 all give 16). Size 0, reached only because `pen` skips
// clamping, is expected to stamp 4 pixels like size 2.
TEST(CanvasPen, StampShapesGrowWithThePenSize) {
    struct Case {
        int32_t size;
        size_t pixels;
    };
    for (Case c : {Case{0, 4}, Case{1, 1}, Case{2, 4}, Case{3, 9}, Case{4, 16}, Case{7, 16}, Case{8, 25}, Case{12, 25},
                   Case{13, 36}, Case{15, 36}}) {
        CanvasResource canvas(RtString("c"), 40, 40, true);
        putPixel(canvas, pen(c.size), 10, 10);
        Points points = inked(canvas, 0);
        EXPECT_EQ(points.size(), c.pixels) << "size " << c.size;
        EXPECT_TRUE(points.count({10, 10}));
    }
    // For size 15 the stamp is 36 pixels, yet it reaches row 25 at column 15. It has no pixel at
    // column 16 on that row, and none left of the given point on its own row.
    CanvasResource canvas(RtString("c"), 40, 40, true);
    putPixel(canvas, pen(15), 10, 10);
    const Points points = inked(canvas, 0);
    EXPECT_TRUE(points.count({15, 25}));
    EXPECT_FALSE(points.count({16, 25}));
    EXPECT_FALSE(points.count({9, 10}));
}

// A stamp at the corner keeps only its in-canvas pixel, so stamping stops at the edge rather than
// wrapping or failing.
TEST(CanvasPen, AStampStopsWhereItLeavesTheCanvas) {
    CanvasResource canvas(RtString("c"), 20, 20, true);
    putPixel(canvas, pen(2), 19, 19);
    EXPECT_EQ(inked(canvas, 0), (Points{{19, 19}}));
    // Stamps whose start point lies off the canvas draw nothing, even with the largest size, whose
    // shape would otherwise reach back inside.
    putPixel(canvas, pen(15), -1, 5);
    putPixel(canvas, pen(15), 5, 20);
    EXPECT_EQ(inked(canvas, 0).size(), 1u);
    // Size 3 at the bottom row: (0,0), (1,0), then (1,1) is below the canvas and ends the stamp.
    putPixel(canvas, pen(3), 2, 19);
    EXPECT_EQ(inked(canvas, 0), (Points{{19, 19}, {2, 19}, {3, 19}}));
}

// Each case moves the pen to the second point and draws to the first. The segments (0,0)-(4,2) and
// (4,2)-(0,0) give different middle pixels, (1,1) and (3,2) against (1,0) and (3,1), so rounding
// depends on the end where the walk starts. Each line puts one pixel per step of its longer axis.
TEST(CanvasPen, LinesWalkEveryPointOfTheMajorAxis) {
    struct Case {
        int32_t x0, y0, x1, y1;
        Points expected;
    };
    const std::vector<Case> cases{
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}}, {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},         {5, 5, 5, 5, {{5, 5}}},
        {0, 6, 3, 3, {{0, 6}, {1, 5}, {2, 4}, {3, 3}}},
    };
    for (const Case &c : cases) {
        CanvasResource canvas(RtString("c"), 20, 20, true);
        CanvasPen p = pen(1);
        // After `lineTo` the pen rests on the end point it was given, which the two checks below
        // confirm.
        movePen(p, c.x1, c.y1);
        lineTo(canvas, p, c.x0, c.y0);
        EXPECT_EQ(inked(canvas, 0), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        EXPECT_EQ(p.x, c.x0);
        EXPECT_EQ(p.y, c.y0);
    }
}

TEST(CanvasPen, LinesAreClippedAndFarEndsCostNothing) {
    CanvasResource canvas(RtString("c"), 20, 20, true);
    CanvasPen p = pen(1);
    // Both end points lie left of the canvas, so nothing is drawn, yet the pen still moves to the
    // end point.
    movePen(p, -50, -5);
    lineTo(canvas, p, -10, 30);  // wholly left of the canvas
    EXPECT_TRUE(inked(canvas, 0).empty());
    EXPECT_EQ(p.x, -10);
    EXPECT_EQ(p.y, 30);

    // Extreme end points: the clipped line crosses the canvas in about 20 steps.
    movePen(p, INT32_MIN, INT32_MIN);
    // With end points at the integer limits, the count bounds show that only the part crossing the
    // canvas is walked, one pixel per step, each within one of the diagonal.
    lineTo(canvas, p, INT32_MAX, INT32_MAX);
    Points diagonal = inked(canvas, 0);
    EXPECT_GE(diagonal.size(), 19u);
    EXPECT_LE(diagonal.size(), 21u);
    for (auto [x, y] : diagonal) EXPECT_LE(std::abs(x - y), 1);

    CanvasResource flat(RtString("f"), 20, 20, true);
    movePen(p, INT32_MIN, 7);
    lineTo(flat, p, INT32_MAX, 7);
    // A horizontal line between the integer limits fills all 20 columns of its row exactly once.
    EXPECT_EQ(inked(flat, 0).size(), 20u);
}

// The erase arguments are clamped like `setPen`: 300 becomes 0xFF, -1 becomes 0, and transparency
// 1.0 gives alpha 0, hence 0x00FF0000. Erasing also drops the collision map that was built first.
TEST(CanvasPen, EraseSaveAndRestore) {
    CanvasResource canvas(RtString("c"), 16, 16, true);
    (void)canvas.collisionMap(nullptr);
    ASSERT_TRUE(canvas.hasCollisionMap());
    eraseCanvas(canvas, 300, 0, -1, 1.0);
    EXPECT_EQ(canvas.pixels().at(3, 3), 0x00FF0000u);
    EXPECT_FALSE(canvas.hasCollisionMap());

    // An opaque black erase makes 0xFF000000 the fill value for the counts that follow.
    eraseCanvas(canvas, 0, 0, 0, 0);
    restoreCanvas(canvas);  // nothing saved: nothing changes
    EXPECT_EQ(inked(canvas, 0xFF000000u).size(), 0u);
    // A saved copy is restored once and then consumed, so the second restore leaves the new pixel
    // in place.
    saveCanvas(canvas);
    putPixel(canvas, pen(1), 4, 4);
    restoreCanvas(canvas);
    EXPECT_EQ(inked(canvas, 0xFF000000u).size(), 0u);
    putPixel(canvas, pen(1), 4, 4);
    restoreCanvas(canvas);  // the copy was used up
    EXPECT_EQ(inked(canvas, 0xFF000000u), (Points{{4, 4}}));
}

// Each pixel holds y*100+x, so a value read after the resize shows where it came from. A resize to
// 14 x 50 is expected to leave the width at 100.
TEST(Canvas, ResizeKeepsTheOverlapAndFillsTheRest) {
    auto canvas = makeActorCanvas(RtString("c"), 100, 100);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x) canvas->pixels().set(x, y, uint32_t(y * 100 + x));
    canvas->resize(14, 50);
    EXPECT_EQ(canvas->pixels().width(), 100);
    canvas->resize(120, 80);
    ASSERT_EQ(canvas->pixels().width(), 120);
    ASSERT_EQ(canvas->pixels().height(), 80);
    // The overlap keeps its values at the same coordinates, and new columns and rows hold
    // `kFresh`.
    EXPECT_EQ(canvas->pixels().at(99, 79), uint32_t(79 * 100 + 99));
    EXPECT_EQ(canvas->pixels().at(0, 5), 500u);
    EXPECT_EQ(canvas->pixels().at(100, 0), CanvasPixels::kFresh);
    EXPECT_EQ(canvas->pixels().at(119, 79), CanvasPixels::kFresh);
}

// Round trips through the writer and every way a record can be damaged.
TEST(CanvasPixels, RecordsRoundTripAndDamagedOnesAreRefused) {
    StoredStringState saved = storedStringState();
    storedStringState().gameFormatVersion = 29;
    std::vector<uint32_t> values(30 * 20);
    for (size_t i = 0; i < values.size(); ++i) values[i] = uint32_t(i * 2654435761u);
    MemoryWriteStream out;
    // Writes a 30 x 20 alpha record, compressed, which is then read back into a 1 x 1 object that
    // takes the record's size and values.
    ASSERT_TRUE(writeCanvasPixels(out.rw(), CanvasPixels::kFlagAlpha, 30, 20, values, DecompressMethod::Nrv2b));
    const std::vector<uint8_t> record = out.bytes();

    CanvasPixels pixels(1, 1, false);
    RWopsPtr in(SDL_RWFromConstMem(record.data(), int(record.size())));
    ASSERT_TRUE(pixels.read(in.get()));
    EXPECT_TRUE(pixels.alpha());
    EXPECT_EQ(pixels.width(), 30);
    EXPECT_EQ(pixels.height(), 20);
    EXPECT_EQ(pixels.pixels(), values);

    // Each damaged input is read into a 2 x 2 object; a refused read must leave the width at 2.
    auto refused = [&](std::vector<uint8_t> bytes, const char *what) {
        CanvasPixels p(2, 2, false);
        RWopsPtr s(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
        EXPECT_FALSE(p.read(s.get())) << what;
        EXPECT_EQ(p.width(), 2) << what;
    };
    for (size_t cut : {size_t(0), size_t(7), size_t(15), record.size() - 1})
        refused(std::vector<uint8_t>(record.begin(), record.begin() + ptrdiff_t(cut)), "truncated");
    // Overwrites four bytes little-endian at the given offset. The labels treat offset 4 as the
    // width and offset 12 as the stored data size; inputs too short to patch are returned
    // unchanged.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = record;
        if (bytes.size() < at + 4) return bytes;
        for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = uint8_t(value >> (8 * k));
        return bytes;
    };
    refused(patched(4, 0xFFFFFFFFu), "width beyond 32 bits of bytes");
    refused(patched(4, 0x10000u), "size past the limit");
    refused(patched(4, 31), "width that the pixels do not fill");
    refused(patched(12, 0x7FFFFFFFu), "stored size past the stream");
    // Pixels read elsewhere are taken only when they fill the size they claim.
    CanvasPixels taken(2, 2, false);
    // 30 x 21 needs 630 values, but only 600 are given, so the assignment is refused; a huge width
    // with no values is refused as well.
    EXPECT_FALSE(taken.assign(1, 30, 21, values));
    EXPECT_FALSE(taken.assign(1, int64_t(1) << 40, 0, {}));
    EXPECT_TRUE(taken.assign(1, 30, 20, values));
    EXPECT_EQ(taken.at(29, 19), values.back());

    // Keeps the first 16 bytes and scrambles the rest, so the header parses but the data must be
    // refused.
    std::vector<uint8_t> garbage = record;
    for (size_t i = 16; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37);
    refused(garbage, "corrupt data");
    storedStringState() = saved;
}

// The `false` canvas is expected to draw opaque black, while the actor canvas leaves its untouched
// `kFresh` pixels undrawn. Node `b` at (20,10) puts canvas pixels (3,4) and (5,4) at screen
// (23,14) and (25,14).
TEST(CanvasNode, DrawsWithTheAlphaFlagAndLeavesFreshPixelsUnpainted) {
    test::RecordingEngine screen(40, 30);
    screen.engine.setBackground(0xFF204060u);
    auto opaque = std::make_unique<CanvasResource>(RtString("o"), 15, 15, false);
    auto fresh = makeActorCanvas(RtString("f"), 15, 15);
    CanvasPen p = pen(1);
    putPixel(*fresh, p, 3, 4);
    p.color = 0x80FFFFFFu;
    putPixel(*fresh, p, 5, 4);
    CanvasNode *a = screen.engine.tree()->add(nullptr, std::make_unique<CanvasNode>(opaque.get(), nullptr));
    CanvasNode *b = screen.engine.tree()->add(nullptr, std::make_unique<CanvasNode>(fresh.get(), nullptr));
    b->setPosition(20, 10);
    screen.frame();
    SDL_Surface *s = screen.surface.get();
    EXPECT_EQ(test::pixelAt(s, 5, 5), 0u);           // opaque black canvas
    EXPECT_EQ(test::pixelAt(s, 20, 10), 0x204060u);  // never drawn: background shows
    EXPECT_EQ(test::pixelAt(s, 23, 14), 0x112233u);  // opaque ink
    // The half-alpha white ink must blend, so its low channel lies strictly between the
    // background's 0x60 and full white.
    const uint32_t half = test::pixelAt(s, 25, 14);
    EXPECT_GT(half & 0xFF, 0x60u);  // half white over the background
    EXPECT_LT(half & 0xFF, 0xFFu);
    // Bounds are inclusive, so a 15-pixel canvas at the origin spans 0 to 14.
    EXPECT_EQ(a->bounds(), (Rect{0, 0, 14, 14}));

    // Hit tests: the opaque canvas everywhere, the fresh one where alpha is not 0.
    EXPECT_TRUE(a->hitTest(14, 14, 0, nullptr));
    EXPECT_FALSE(a->hitTest(15, 14, 0, nullptr));
    EXPECT_TRUE(b->hitTest(20, 10, 0, nullptr));
    // Erasing with transparency 1.0 gives alpha 0, so the point is then missed and the next frame
    // shows the background where ink was.
    eraseCanvas(*fresh, 0, 0, 0, 1.0);
    EXPECT_FALSE(b->hitTest(20, 10, 0, nullptr));
    screen.frame();
    EXPECT_EQ(test::pixelAt(s, 23, 14), 0x204060u);
}

// The 20 x 20 canvas at the origin starts with no collision, overlapping the 4 x 4 sprite at (8,8)
// only after drawing. A line across row 9 meets sprite columns 8 to 11, giving 4.
TEST(CanvasNode, CollisionsFollowWhatIsDrawn) {
    test::RecordingEngine screen(60, 40);
    auto canvas = std::make_unique<CanvasResource>(RtString("c"), 20, 20, true);
    auto sprite = test::solidSprite("s", 4, 4, 0xFF0000);
    CanvasNode *node = screen.engine.tree()->add(nullptr, std::make_unique<CanvasNode>(canvas.get(), nullptr));
    TreeNode *block = screen.engine.tree()->add(nullptr, std::make_unique<SpriteNode>(sprite.get(), nullptr));
    block->setPosition(8, 8);
    screen.engine.tree()->walk();
    EXPECT_EQ(collisionTest(node, block), 0);
    CanvasPen p = pen(1);
    movePen(p, 0, 9);
    lineTo(*canvas, p, 19, 9);
    EXPECT_EQ(collisionTest(node, block), 4);
    // Resizing the node grows its inclusive bounds after the walk, but the drawn line, and so the
    // count, stays the same.
    node->resize(30, 30);
    screen.engine.tree()->walk();
    EXPECT_EQ(node->bounds(), (Rect{0, 0, 29, 29}));
    EXPECT_EQ(collisionTest(node, block), 4);
}

// Node at (7,9): screen (10,10) converts to node (3,1) and back again.
TEST(CanvasNode, ClonesShareTheCanvasAndCoordinatesConvert) {
    test::RecordingEngine screen(40, 30);
    auto canvas = std::make_unique<CanvasResource>(RtString("c"), 20, 20, false);
    {
        CanvasNode *node = screen.engine.tree()->add(nullptr, std::make_unique<CanvasNode>(canvas.get(), nullptr));
        node->setPosition(7, 9);
        screen.engine.tree()->walk();
        auto copy = node->clone();
        EXPECT_EQ(copy->asCanvas()->canvas(), canvas.get());
        // The canvas lists each node that shows it; the clone is destroyed at the end of the
        // block, leaving one.
        EXPECT_EQ(canvas->nodes().size(), 2u);
        int32_t x = 10, y = 10;
        screenToNode(*node, &x, &y);
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 1);
        nodeToScreen(*node, &x, &y);
        EXPECT_EQ(x, 10);
        // With a null y pointer, x is expected to stay at 10, so nothing is converted.
        screenToNode(*node, &x, nullptr);
        EXPECT_EQ(x, 10);
    }
    EXPECT_EQ(canvas->nodes().size(), 1u);
    auto other = std::make_unique<CanvasResource>(RtString("d"), 20, 20, false);
    // Ids are expected to grow in creation order.
    EXPECT_GT(other->id, canvas->id);
}

}  // namespace
}  // namespace tessary
