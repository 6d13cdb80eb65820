// Scripts drawing on the event actor's canvas, converting coordinates, and asking which actors lie
// under a point or touch another, on the real actor model.

#include <gtest/gtest.h>

#include "actors/actor.h"
#include "render/canvas_pen.h"
#include "render/canvas_resource.h"
#include "render/image_tree.h"
#include "render/tree_node.h"
#include "scripted_services.h"

namespace tessary {
namespace {

using testing::ScriptedServices;

constexpr uint32_t kFresh = CanvasPixels::kFresh;

StoredActorRecord canvasRecord(const char *name, uint32_t width, uint32_t height) {
    StoredActorRecord r = testing::storedActor(name);
    r.kind = 1;
    r.width = width;
    r.height = height;
    StoredCanvasPixels pixels;
    pixels.flags = 1;
    pixels.width = width;
    pixels.height = height;
    pixels.pixels.assign(size_t(width) * height, kFresh);
    r.canvas = pixels;
    return r;
}

class DrawingApiTest : public testing::ActorTest {
protected:
    void SetUp() override {
        services.setGame(29,
                         {canvasRecord("Paper", 20, 16), canvasRecord("Board", 10, 10), testing::storedActor("Ship")});
        paper = services.findActor(RtString("Paper.0"), false, false, true);
        board = services.findActor(RtString("Board.0"), false, false, true);
        ship = services.findActor(RtString("Ship.0"), false, false, true);
        ASSERT_NE(paper, kNoActor);
        ASSERT_NE(board, kNoActor);
        ASSERT_NE(ship, kNoActor);
        ASSERT_NE(canvas().node, nullptr);
        // Point queries answer inside the window only.
        services.model.tree().setScreen(nullptr, Rect{0, 0, 639, 479});
        services.model.setPosition(paper, 30, 20);
        services.model.setPosition(board, 200, 200);
        services.model.tree().walk();
        services.gameMode_ = true;
    }
    Actor &canvas() { return services.actor(paper); }
    uint32_t pixel(int x, int y) { return canvas().canvas->pixels().at(x, y); }
    ScriptActorRecord &vars(ActorSerial a) { return services.actor(a).vars(); }
    std::string &errors() { return services.scripts.bindings().errorText(); }

    ScriptedServices services;
    ActorSerial paper = kNoActor, board = kNoActor, ship = kNoActor;
};

TEST_F(DrawingApiTest, PenFunctionsReachTheCanvasWithTheirArgumentsInOrder) {
    // Clamped colour 255, 0, 128 at alpha 127; size 1 stamps one pixel, at x 3 and y 2 (not 2, 3).
    ASSERT_TRUE(services.run("setpen(300, -4, 128, 0.5, 1); putpixel(3, 2);", paper));
    EXPECT_EQ(pixel(3, 2), 0x7FFF0080u);
    EXPECT_EQ(pixel(2, 3), kFresh);
    EXPECT_EQ(canvas().pen.size, 1);

    // A line from (5, 9) to the pen left at (1, 9) by moveto; then the pen sits at (5, 9).
    ASSERT_TRUE(services.run("setpen(0, 255, 0, 0, 1); moveto(1, 9); lineto(5, 9);", paper));
    for (int x = 0; x < 20; ++x) EXPECT_EQ(pixel(x, 9), x >= 1 && x <= 5 ? 0xFF00FF00u : kFresh) << x;
    EXPECT_EQ(canvas().pen.x, 5);
    EXPECT_EQ(canvas().pen.y, 9);

    // A line wholly outside writes nothing but moves the pen.
    ASSERT_TRUE(services.run("moveto(-50, -3); lineto(-40, -8);", paper));
    EXPECT_EQ(canvas().pen.x, -40);
    EXPECT_EQ(canvas().pen.y, -8);
    EXPECT_EQ(pixel(0, 0), kFresh);

    // Size 2 at the bottom-right corner writes only that pixel.
    ASSERT_TRUE(services.run("setpen(0, 0, 255, 0, 2); putpixel(19, 15);", paper));
    EXPECT_EQ(pixel(19, 15), 0xFF0000FFu);
    EXPECT_EQ(pixel(18, 15), kFresh);
    EXPECT_EQ(pixel(19, 14), kFresh);
}

TEST_F(DrawingApiTest, EraseSaveAndRestore) {
    ASSERT_TRUE(services.run("erase(10, 20, 30, 0); savecanvas(); erase(0, 0, 0, 1.0);", paper));
    EXPECT_EQ(pixel(7, 7), 0u);
    ASSERT_TRUE(services.run("restorecanvas();", paper));
    EXPECT_EQ(pixel(7, 7), 0xFF0A141Eu);
    // The saved copy went back once: a second restore keeps what was drawn since.
    ASSERT_TRUE(services.run("setpen(255, 255, 255, 0, 1); putpixel(7, 7); restorecanvas();", paper));
    EXPECT_EQ(pixel(7, 7), 0xFFFFFFFFu);
}

TEST_F(DrawingApiTest, PenFunctionsIgnoreActorsWithoutACanvasAndActOutsidePlay) {
    ASSERT_TRUE(services.run("setpen(255, 0, 0, 0, 3); moveto(4, 4); putpixel(1, 1); erase(1, 2, 3, 0);", ship));
    EXPECT_EQ(services.actor(ship).pen.size, 0);
    EXPECT_EQ(services.actor(ship).pen.x, 0);
    EXPECT_EQ(pixel(1, 1), kFresh);
    EXPECT_EQ(errors(), "");

    services.gameMode_ = false;
    ASSERT_TRUE(services.run("setpen(255, 0, 0, 0, 1); putpixel(1, 1);", paper));
    EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);
}

TEST_F(DrawingApiTest, CoordinateConversionsAndTheirPointers) {
    int sx = canvas().node->screenX(), sy = canvas().node->screenY();
    ASSERT_TRUE(
        services.run("int a = 50, b = 40; screen_to_actor(&a, &b); x = a; y = b;"
                     "actor_to_screen(&a, &b); xvelocity = a; yvelocity = b;",
                     paper));
    // The script's x and y were written back as a move: read the record before the next run.
    EXPECT_DOUBLE_EQ(vars(paper).xvelocity, 50);
    EXPECT_DOUBLE_EQ(vars(paper).yvelocity, 40);
    EXPECT_DOUBLE_EQ(vars(paper).x, 50 - sx);
    EXPECT_DOUBLE_EQ(vars(paper).y, 40 - sy);

    // A null pointer asks nothing; a pointer past its array is the VM's READ fault and ends the run.
    ASSERT_TRUE(services.run("int b = 7; screen_to_actor(0, &b); textNumber = b;", ship));
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 7);
    errors().clear();
    ASSERT_TRUE(services.run("int v[1]; v[0] = 3; screen_to_actor(v + 1, v); textNumber = 99;", ship));
    EXPECT_EQ(errors(), "READ: attempted beyond allowed access area\n");
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 7);
    // Extreme values saturate instead of wrapping.
    ASSERT_TRUE(
        services.run("int a = -2147483647 - 1, b = 2147483647; screen_to_actor(&b, &a); actor_to_screen(&b, &b);"
                     "textNumber = a;",
                     paper));
    ASSERT_GT(sy, 0);
    EXPECT_DOUBLE_EQ(vars(paper).textNumber, -2147483648.0);
}

TEST_F(DrawingApiTest, GetactorHandsOutTheActorUnderThePoint) {
    int sx = canvas().node->screenX(), sy = canvas().node->screenY();
    std::string probe = "Actor *a = getactor(" + std::to_string(sx + 2) + ", " + std::to_string(sy + 3) +
                        "); strcpy(text, a->name); textNumber = a->cloneindex; a->xvelocity = 6;";
    ASSERT_TRUE(services.run(probe, ship));
    EXPECT_STREQ(vars(ship).text, "Paper");
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 0);
    EXPECT_DOUBLE_EQ(vars(paper).xvelocity, 6);
    ASSERT_TRUE(
        services.run("Actor *a = getactor(-500, -500); strcpy(text, a->name); textNumber = a->cloneindex;", ship));
    EXPECT_STREQ(vars(ship).text, "invalid actor");
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, -1);
    services.gameMode_ = false;
    ASSERT_TRUE(services.run(probe.substr(0, probe.find(';') + 1) + "textNumber = a == 0;", ship));
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 1);
}

TEST_F(DrawingApiTest, ActorsInCollisionAreCopiesOfTheTouchingActors) {
    vars(board).textNumber = 42;
    services.model.setPosition(board, 35, 25);
    services.model.tree().walk();
    const std::string listing =
        "int n = 5; Actor *list = getAllActorsInCollision(\"%s\", &n); textNumber = n;"
        "if (n > 0) { strcpy(text, list[0].name); y = list[0].textNumber; list[0].textNumber = 1; }";
    struct Case {
        const char *reference;
        ActorSerial eventActor;
        int found;
    } cases[] = {
        {"Paper.0", ship, 1}, {"Event Actor", paper, 1},   {"Board.0", ship, 1},       {"Paper", ship, 0},
        {"Nope.3", ship, 0},  {"Collide Actor", paper, 0}, {"Parent Actor", paper, 0},
    };
    for (const Case &c : cases) {
        std::string script = listing;
        script.replace(script.find("%s"), 2, c.reference);
        vars(c.eventActor).text[0] = 0;
        ASSERT_TRUE(services.run(script, c.eventActor)) << c.reference;
        EXPECT_DOUBLE_EQ(vars(c.eventActor).textNumber, c.found) << c.reference;
        if (c.found) {
            bool fromBoard = std::string(c.reference) == "Board.0";
            EXPECT_STREQ(vars(c.eventActor).text, fromBoard ? "Paper" : "Board") << c.reference;
        }
    }
    // The copy was written to, the actor was not.
    EXPECT_DOUBLE_EQ(vars(board).textNumber, 42);

    // Actors that do not collide are not listed; nor are any outside play.
    services.actor(board).collisionEnabled = 0;
    ASSERT_TRUE(services.run("int n = 5; textNumber = getAllActorsInCollision(\"Paper.0\", &n) == 0; y = n;", ship));
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 1);
    EXPECT_DOUBLE_EQ(vars(ship).y, 0);

    // A count pointer that cannot be written is the VM's WRITE fault and ends the run.
    errors().clear();
    ASSERT_TRUE(
        services.run("int n[1]; textNumber = 3; getAllActorsInCollision(\"Paper.0\", n + 1); textNumber = 4;", ship));
    EXPECT_EQ(errors(), "WRITE: attempted beyond allowed access area\n");
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 3);
}

}  // namespace
}  // namespace tessary
