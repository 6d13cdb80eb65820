#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/keyboard_state.h"

namespace tessary {
namespace {

// SDL fills its key-name table when video starts.
class KeyboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0);
    }
    static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(KeyboardTest, GameModeRemapsRuntimePairsThenFixedOnes) {
    KeyboardState keys;
    keys.setRuntimeRemap(97, 98);
    keys.addFixedRemap(98, 99);
    EXPECT_EQ(keys.remap(97, true), 99u);
    EXPECT_EQ(keys.remap(97, false), 97u);
    // Handheld directions are the arrow keys by default, in game mode only.
    EXPECT_EQ(keys.remap(400, true), 273u);
    EXPECT_EQ(keys.remap(400, false), 400u);
    // A pair to 0 leaves the key as it is.
    keys.setRuntimeRemap(100, 0);
    EXPECT_EQ(keys.remap(100, true), 100u);
    keys.restoreDefaultRemap();
    EXPECT_FALSE(keys.fixedRemap().contains(98));
    EXPECT_EQ(keys.remap(403, true), 275u);
}

TEST_F(KeyboardTest, PressMarksTheRemappedKeyAndReleaseMatchesThePress) {
    KeyboardState keys;
    keys.setRuntimeRemap(97, 98);
    EXPECT_EQ(keys.press(97, true), 98u);
    EXPECT_TRUE(keys.held(98));
    EXPECT_FALSE(keys.held(97));
    EXPECT_EQ(keys.lastKey(), 98u);
    // The remap changes while the key is down: the release still lets go of 98.
    keys.clearRuntimeRemap();
    EXPECT_EQ(keys.release(97, true), 98u);
    EXPECT_FALSE(keys.held(98));
    // A release without a press uses the remaps in force.
    EXPECT_EQ(keys.release(400, true), 273u);
    // Codes beyond the table are passed on without touching it.
    EXPECT_EQ(keys.press(5000, true), 5000u);
    EXPECT_EQ(keys.lastKey(), 5000u);
}

TEST_F(KeyboardTest, StateBytesHaveOneSpareZero) {
    KeyboardState keys;
    keys.press(SDLK_SPACE, false);
    keys.press(415, false);
    auto bytes = keys.stateBytes();
    ASSERT_EQ(bytes.size(), 418u);
    EXPECT_EQ(bytes[SDLK_SPACE], 1);
    EXPECT_EQ(bytes[415], 1);
    EXPECT_EQ(bytes[417], 0);
    keys.releaseAll();
    EXPECT_FALSE(keys.held(SDLK_SPACE));
}

TEST_F(KeyboardTest, KeyTextIsSdlsNameWithCapitals) {
    EXPECT_EQ(KeyboardState::keyText(SDLK_a), "A");
    EXPECT_EQ(KeyboardState::keyText(SDLK_LEFT), "LEFT");
    EXPECT_EQ(KeyboardState::keyText(-5), KeyboardState::keyText(0));
    EXPECT_EQ(KeyboardState::keyText(404), "POCKET A");
    EXPECT_EQ(keyName(415), "Pocket Auxiliary Key 8");
    EXPECT_EQ(keyName(416), "unknown key");
}

TEST_F(KeyboardTest, KeysByTheNamesPeopleWrite) {
    struct Case {
        const char *name;
        int key;
    };
    const Case cases[] = {{"a", SDLK_a},
                          {"A", SDLK_a},
                          {"left", SDLK_LEFT},
                          {"space", SDLK_SPACE},
                          {"return", SDLK_RETURN},
                          {"enter", SDLK_RETURN},
                          {"f1", SDLK_F1},
                          {"lshift", SDLK_LSHIFT},
                          {"left_shift", SDLK_LSHIFT},
                          {"LeftShift", SDLK_LSHIFT},
                          {"rctrl", SDLK_RCTRL},
                          {"97", 97},
                          {"400", 400},
                          {"pocket_a", 404},
                          {"416", 416},
                          {"417", -1},
                          {"-1", -1},
                          {"nosuchkey", -1},
                          {"", -1}};
    for (const Case &c : cases) EXPECT_EQ(keyByName(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace tessary
