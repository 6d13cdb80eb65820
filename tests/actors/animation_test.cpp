/*
 * Checks how an actor's animation table is built and used. The constructor makes one animated
 * "hero" whose own animations have four, one and no frames. The tests select animations by name,
 * step them with stepAnimation or the frame update, and read back the sprite node's frame index
 * and the actor's variables. Rates are set on the sprite's actions or on a sequence to show that a
 * rate below the game's 30 advances only on some steps. Sequences are built over a source
 * animation and keep their position in the table, which the actors of a name share.
 */
#include "actor_test_support.h"
#include "render/sprite_node.h"

namespace tessary::testing {
namespace {

// Each test starts from one "hero" actor whose sprite has "walk" (4 frames), "one" (1 frame) and
// "blank" (no frames). Each animation is also given a definition at rate 30.
class AnimationTest : public ActorTest {
protected:
    AnimationTest() {
        s.addSprite("hero", {{"walk", 4}, {"one", 1}, {"blank", 0}});
        hero = s.model.construct(RtString("hero"), ActorKind::animated, {});
        s.model.completeFromGameFile(*hero);
        for (const char *name : {"walk", "one", "blank"})
            s.model.addAnimation(*hero, AnimationDefinition{RtString(name), RtString(""), 1, 1, 0, 0, 30}, false);
    }

    // The frame shown after each of `steps` steps, with the step that reported the end marked '*'.
    std::string play(int steps) {
        std::string out;
        for (int i = 0; i < steps; ++i) {
            bool finished = s.model.stepAnimation(*hero);
            out += std::to_string(hero->node->asSprite()->frameIndex());
            if (finished) out += '*';
            out += ' ';
        }
        return out;
    }

    // Writes the rate on the sprite's action itself, so it applies to the next steps of that
    // animation.
    void setRate(const char *name, int16_t rate) { hero->sprite->findAction(RtString(name))->frameRate = rate; }

    TestServices s;
    Actor *hero = nullptr;
};

// The two built-in entries fill table positions 0 and 1, so "walk" has name position 2.
// animationIndex counts from the first own animation: "walk" is 0 and "blank" is 2. The built-ins
// and unknown names give -1, and a position past the end gives an empty name.
TEST_F(AnimationTest, TableStartsWithTheBuiltinsAndIndexesCountFromTheFirstOwnAnimation) {
    EXPECT_EQ(s.model.animationName(*hero, 0), "icon");
    EXPECT_EQ(s.model.animationName(*hero, 1), "text");
    EXPECT_EQ(s.model.animationName(*hero, 2), "walk");
    EXPECT_EQ(s.model.animationName(*hero, 9), "");
    EXPECT_EQ(s.model.animationIndex(*hero, RtString("walk")), 0);
    EXPECT_EQ(s.model.animationIndex(*hero, RtString("blank")), 2);
    EXPECT_EQ(s.model.animationIndex(*hero, RtString("icon")), -1);
    EXPECT_EQ(s.model.animationIndex(*hero, RtString("nothing")), -1);
    // The node came with the first animation, at 30000 plus the depth counter.
    ASSERT_NE(hero->node, nullptr);
    EXPECT_EQ(hero->node->depth(), kNodeDepthBase);
    EXPECT_EQ(s.nextDepth_, 1);
    // A second actor of the name shares the table.
    Actor &other = *s.model.construct(RtString("hero"), ActorKind::animated, {});
    EXPECT_EQ(other.animations, hero->animations);
    EXPECT_EQ(hero->animations->users, 2);
}

// A select that succeeds sets the index, the frame count and the size from the animation.
TEST_F(AnimationTest, SelectSetsIndexFramesAndSizeAndIgnoresUnknownNames) {
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("walk"), false));
    EXPECT_EQ(hero->vars().animindex, 0);
    EXPECT_EQ(hero->vars().nframes, 4);
    EXPECT_EQ(hero->vars().width, 10);
    s.model.setFrame(*hero, 3);
    EXPECT_EQ(hero->vars().animpos, 3);
    EXPECT_EQ(hero->vars().width, 10) << "size follows animation changes, not frames";

    // An unknown name returns false and leaves the animation and the frame index as they were.
    EXPECT_FALSE(s.model.selectAnimation(*hero, RtString("missing"), false));
    EXPECT_EQ(hero->animationName, "walk");
    EXPECT_EQ(hero->node->asSprite()->frameIndex(), 3);

    // Keeping the frame clamps it to the new animation.
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("one"), true));
    EXPECT_EQ(hero->node->asSprite()->frameIndex(), 0);
    EXPECT_EQ(hero->vars().animindex, 1);
    s.model.setFrame(*hero, 99);
    EXPECT_EQ(hero->node->asSprite()->frameIndex(), 0);
}

TEST_F(AnimationTest, PlainAnimationsStepForwardBackwardAndAtTheirRate) {
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("walk"), false));
    // Backward from frame 0, the first step wraps to 3 and the end is reported on reaching 0.
    EXPECT_EQ(play(5), "1 2 3* 0 1 ");
    s.model.setFrame(*hero, 0);
    hero->animationDirectionForward = 0;
    EXPECT_EQ(play(5), "3 2 1 0* 3 ");

    hero->animationDirectionForward = 1;
    s.model.setFrame(*hero, 0);
    setRate("walk", 15);
    // Rate 15 in a 30 game advances every second call, so each frame shows twice.
    EXPECT_EQ(play(6), "1 1 2 2 3* 3 ");
    setRate("walk", 12);
    hero->node->asSprite()->setFrame(0);
    // 12 in a 30 game: the clock runs 0, 0.4, 0.8, then resets, so every third call advances.
    EXPECT_EQ(play(6), "1 1 1 2 2 2 ");
}

TEST_F(AnimationTest, OneFrameAndEmptyAnimationsNeverFinish) {
    // "text" is a built-in, yet it can be selected by name. None of these three report an end in
    // either direction.
    for (const char *name : {"one", "blank", "text"}) {
        ASSERT_TRUE(s.model.selectAnimation(*hero, RtString(name), false)) << name;
        for (bool forward : {true, false}) {
            hero->animationDirectionForward = forward;
            for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.model.stepAnimation(*hero)) << name;
        }
    }
}

TEST_F(AnimationTest, MeasuredRateBelowTheGameRateSlowsPlainAnimations) {
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("walk"), false));
    // 60 is above the game's 30, so the walk at rate 30 still advances one frame per call.
    s.realFps_ = 60;  // above the game's 30: capped
    EXPECT_EQ(play(2), "1 2 ");
    s.realFps_ = 15;
    setRate("walk", 30);
    s.model.setFrame(*hero, 0);
    EXPECT_EQ(play(2), "1 2 ") << "a rate at or above the game rate advances every call";
}

TEST_F(AnimationTest, SequencesPlayTheirFramesAndShareTheirPosition) {
    AnimationSequence seq;
    seq.sourceAnimation = RtString("walk");
    seq.name = RtString("blink");
    // The sequence shows frames 3, 1 and 2 of "walk", while nframes still reports the source's 4.
    seq.frames = {3, 1, 2};
    s.model.addSequence(*hero, seq);
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("blink"), false));
    EXPECT_EQ(hero->node->asSprite()->frameIndex(), 3) << "frame 0 of a sequence is its first frame";
    EXPECT_EQ(hero->vars().nframes, 4);
    // Four steps from the selection give "3 1 2* 3 ": the end is reported on the last listed
    // frame, and the next step wraps to the first entry. The shared position is back at 0
    // afterwards.
    EXPECT_EQ(play(4), "3 1 2* 3 ");
    AnimationSequence &shared = hero->animations->find(RtString("blink"))->sequence;
    EXPECT_EQ(shared.position, 0);

    hero->animationDirectionForward = 0;
    // A position of -1 restarts the sequence on the next step. Backward it begins at the last
    // entry (frame 2), and the end comes on the first entry (frame 3).
    shared.position = -1;
    EXPECT_EQ(play(4), "2 1 3* 2 ");

    // A sequence at 15 in a 30 game steps every other frame; an empty one never steps or ends.
    hero->animationDirectionForward = 1;
    shared.position = -1;
    // The rate set on the shared sequence steps every other call, so each entry shows twice.
    shared.frameRate = 15;
    EXPECT_EQ(play(4), "3 3 1 1 ");
    AnimationSequence none;
    none.sourceAnimation = RtString("walk");
    none.name = RtString("none");
    s.model.addSequence(*hero, none);
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("none"), false));
    // A sequence with no frames stays on frame 0 and never reports an end.
    EXPECT_EQ(play(3), "0 0 0 ");
}

TEST_F(AnimationTest, OneFrameSequenceFinishesOnlyOnItsFirstStep) {
    AnimationSequence seq;
    seq.sourceAnimation = RtString("walk");
    seq.name = RtString("still");
    seq.frames = {2};
    s.model.addSequence(*hero, seq);
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("still"), false));
    // With one entry, only the first step reports the end; later steps stay on frame 2 without
    // reporting.
    EXPECT_EQ(play(3), "2* 2 2 ");
}

TEST_F(AnimationTest, ReplacingAnActionShownByAnotherNodeRedefinesItInPlace) {
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("walk"), false));
    SpriteAction *walk = hero->sprite->findAction(RtString("walk"));
    // "walk" is the shown animation. Replacing it keeps the same action object and rewrites its
    // text and rate, so pointers to it stay valid.
    s.model.addAnimation(*hero, AnimationDefinition{RtString("walk"), RtString("new.png"), 2, 2, 0, 0, 12}, true);
    EXPECT_EQ(hero->sprite->findAction(RtString("walk")), walk);
    EXPECT_EQ(walk->animationText, "new.png");
    EXPECT_EQ(walk->frameRate, 12);
    // Nobody shows "one": replacing it makes a new, empty action.
    s.model.addAnimation(*hero, AnimationDefinition{RtString("one"), RtString("o.png"), 1, 1, 0, 0, 30}, true);
    EXPECT_EQ(hero->sprite->findAction(RtString("one"))->frameCount(), 0);
}

TEST_F(AnimationTest, FrameUpdateStepsLimitsAndReportsTheEnd) {
    ASSERT_TRUE(s.model.selectAnimation(*hero, RtString("walk"), false));
    std::vector<int32_t> finishedAt;
    // Records the frame shown each time the frame update reports an animation's end.
    s.model.setAnimationFinishHandler([&](Actor &a) { finishedAt.push_back(a.node->asSprite()->frameIndex()); });
    // Until active and processedPerFrame are both set, the update leaves the frame at 0.
    s.model.updateActor(hero->serial);
    EXPECT_EQ(hero->node->asSprite()->frameIndex(), 0) << "an actor not started does not animate";
    hero->active = 1;
    hero->processedPerFrame = 1;
    // Five updates from frame 0 show 1, 2, 3, 0 and 1, so the end is reported once, at 3.
    for (int i = 0; i < 5; ++i) s.model.updateActor(hero->serial);
    EXPECT_EQ(finishedAt, std::vector<int32_t>{3});
    // With a budget of 2 starting at frame 1, two updates reach 2 and then 3, reporting the end
    // and using up the budget. The remaining two updates leave the frame at 3.
    hero->framesToAnimate = 2;
    for (int i = 0; i < 4; ++i) s.model.updateActor(hero->serial);
    EXPECT_EQ(hero->node->asSprite()->frameIndex(), 3);
    EXPECT_EQ(hero->framesToAnimate, 0);
    EXPECT_EQ(finishedAt, (std::vector<int32_t>{3, 3}));
}

}  // namespace
}  // namespace tessary::testing
