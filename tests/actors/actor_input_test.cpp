// The mouse as actors receive it: which actor a click reaches in a game and in stopped mode, the
// release after moving off, dragging by the mouse's displacement, resizing a box by its corner,
// and hovering past the view and the activation regions.
#include <SDL/SDL.h>

#include "action_fixtures.h"
#include "actor_test_support.h"
#include "actors/action_fields.h"
#include "actors/actor_behaviour.h"
#include "actors/actor_input.h"
#include "render/image_tree.h"

namespace tessary::testing {
namespace {

namespace f = action_field;

class InputTest : public ActorTest {
protected:
    InputTest() : s(160, 120) {
        s.gameMode_ = true;
        // World and screen coincide: the world root at the screen's corner, the view over it.
        s.model.tree().setScreen(nullptr, Rect{0, 0, 159, 119});
        s.model.setPosition(s.axis(), 0, 0);
        s.model.setPosition(s.view(), 0, 0);
    }

    // Three boxes over (30, 30), the later ones on top.
    void place() {
        bottom = &box("bottom", 20, 20, 100);
        middle = &box("middle", 25, 25, 200);
        top = &box("top", 28, 28, 300);
    }

    Actor &box(const char *name, int32_t x, int32_t y, int32_t depth) {
        ActorShape shape;
        shape.eventSetName = RtString(name);
        Actor &a = *s.model.construct(RtString(name), ActorKind::filledRegion, shape);
        s.model.setBox(a, x, y, 40, 30);
        s.model.setZDepth(a, depth);
        s.model.activate(a);
        return a;
    }
    // A mouse action on `button` that sets the event actor's transparency to `t`.
    static ActionRecord fade(EventKind on, uint8_t button, double t, bool drag = false) {
        ActionRecord a = test::mouseEvent(on, button, drag ? 1 : 0);
        a.setKind(ActionKind::changeTransparency);
        a.setF64(f::transparency, t);
        return a;
    }
    void setFor(const char *name, const std::vector<ActionRecord> &actions) {
        auto set = std::make_unique<ActorEventSet>(RtString(name));
        for (const ActionRecord &a : actions) set->addAction(std::make_unique<ActionRecord>(a));
        s.model.behaviour().eventSets().add(std::move(set));
    }
    ActorInput &input() {
        s.model.tree().walk();
        return s.model.input();
    }

    TestServices s;
    Actor *bottom = nullptr;
    Actor *middle = nullptr;
    Actor *top = nullptr;
};

TEST_F(InputTest, AGameClickPassesToTheFirstActorThatTakesItAndItsReleaseFollowsIt) {
    setFor("middle", {fade(EventKind::mouseDown, 1, 0.5), fade(EventKind::mouseUp, 1, 0.25)});
    setFor("bottom", {fade(EventKind::mouseDown, 3, 0.75), fade(EventKind::mouseUp, 1, 0.75)});
    place();
    input().mouseDown(30, 30, 1);
    EXPECT_EQ(input().pressed(), middle->serial) << "the top box takes no clicks";
    EXPECT_DOUBLE_EQ(middle->transparency, 0.5);
    EXPECT_DOUBLE_EQ(bottom->transparency, 0);
    // Released over nothing: the pressed actor still gets its Mouse Button Up.
    input().mouseUp(150, 110, 1);
    EXPECT_DOUBLE_EQ(middle->transparency, 0.25);
    EXPECT_EQ(input().pressed(), kNoActor);
    // A button the middle box has no actions for passes on to the bottom box.
    input().mouseDown(30, 30, 3);
    EXPECT_EQ(input().pressed(), bottom->serial);
    EXPECT_DOUBLE_EQ(bottom->transparency, 0.75);
    EXPECT_DOUBLE_EQ(middle->transparency, 0.25);
    // Nothing under the mouse takes the middle button.
    input().mouseDown(30, 30, 2);
    EXPECT_EQ(input().pressed(), kNoActor);
}

TEST_F(InputTest, ADragMovesTheActorByExactlyTheMouseDisplacement) {
    setFor("top", {fade(EventKind::mouseDown, 1, 0.1, true)});
    place();
    input().mouseDown(31, 33, 1);
    ASSERT_EQ(input().dragged(), top->serial);
    struct Step {
        int32_t mouseX, mouseY;
        double x, y;
    } steps[] = {{38, 38, 35, 33}, {21, 90, 18, 85}, {31, 33, 28, 28}};
    for (const Step &step : steps) {
        input().mouseMotion(step.mouseX, step.mouseY);
        EXPECT_EQ(top->vars().x, step.x) << step.mouseX;
        EXPECT_EQ(top->vars().y, step.y) << step.mouseY;
    }
    input().mouseUp(31, 33, 1);
    EXPECT_EQ(input().dragged(), kNoActor);
    input().mouseMotion(60, 60);
    EXPECT_EQ(top->vars().x, 28) << "no drag after the release";
}

TEST_F(InputTest, StoppedModeClicksCycleDownWithLeftCtrlAndRightCtrlReachesNothing) {
    s.gameMode_ = false;
    place();
    KeyboardState &keys = s.keyboard();
    auto click = [&] {
        input().mouseDown(40, 40, 1);
        ActorSerial pressed = input().pressed();
        input().mouseUp(40, 40, 1);
        return pressed;
    };
    EXPECT_EQ(click(), top->serial);
    keys.press(SDLK_LCTRL, false);
    EXPECT_EQ(click(), middle->serial);
    EXPECT_EQ(click(), bottom->serial);
    EXPECT_EQ(click(), s.axis().serial) << "the world root lies under everything";
    EXPECT_EQ(click(), top->serial);
    EXPECT_EQ(click(), middle->serial);
    // Releasing a key starts again from the top.
    keys.release(SDLK_LCTRL, false);
    input().keyUp(SDLK_LCTRL);
    keys.press(SDLK_LCTRL, false);
    EXPECT_EQ(click(), middle->serial);
    keys.release(SDLK_LCTRL, false);
    keys.press(SDLK_RCTRL, false);
    EXPECT_EQ(click(), kNoActor);
}

TEST_F(InputTest, StoppedModeBoxesResizeByACornerAndAreDraggedElsewhere) {
    s.gameMode_ = false;
    place();
    // The top box spans (28, 28) to (67, 57); its top-left corner is taken.
    input().mouseDown(29, 29, 1);
    EXPECT_EQ(input().taken(), top->serial);
    EXPECT_EQ(input().dragged(), kNoActor);
    input().mouseMotion(10, 12);
    EXPECT_EQ(top->vars().x, 10);
    EXPECT_EQ(top->vars().y, 12);
    EXPECT_EQ(top->boxWidth, 58) << "the bottom-right corner stays at x 67";
    EXPECT_EQ(top->boxHeight, 46) << "and at y 57";
    input().mouseUp(10, 12, 1);
    EXPECT_EQ(input().taken(), kNoActor);
    // Inside, away from the corners, the box is dragged instead.
    input().mouseDown(40, 40, 1);
    EXPECT_EQ(input().taken(), kNoActor);
    EXPECT_EQ(input().dragged(), top->serial);
    input().mouseMotion(45, 41);
    EXPECT_EQ(top->vars().x, 15);
    EXPECT_EQ(top->boxWidth, 58);
}

TEST_F(InputTest, HoverFindsTheActorUnderTheViewAndTheRegions) {
    place();
    // The view and an activation region both cover the whole screen.
    s.model.loadRegions({RegionRecord{0, 0, 160, 120, true, {}}});
    input().mouseMotion(30, 30);
    EXPECT_EQ(input().hovered(), top->serial);
    input().mouseMotion(22, 22);
    EXPECT_EQ(input().hovered(), bottom->serial);
    input().mouseMotion(150, 110);
    EXPECT_EQ(input().hovered(), s.axis().serial) << "only the world root lies there";
    // A deleted actor is forgotten at once.
    input().mouseMotion(30, 30);
    s.model.deleteActor(*top);
    EXPECT_EQ(input().hovered(), kNoActor);
}

}  // namespace
}  // namespace tessary::testing
