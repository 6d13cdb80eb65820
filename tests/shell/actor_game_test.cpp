// The player runs a container game whose actors are stored records: placed, parented, hidden and
// faded as stored, the same at every format version that stores them.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "authoring/container_writer.h"
#include "authoring/game_file_writer.h"
#include "authoring/sprite_encoder.h"
#include "authoring/stored_actor_writer.h"
#include "data/resource.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

// Path of the built player executable; each test runs it as a separate process.
const std::string kPlayer = std::string(TESSARY_BINARY_DIR) + "/src/tessary";

struct Colour {
    uint8_t r, g, b;
};

// Builds a sprite with one action, still, whose single frame is a side-by-side square of one
// colour, encoded with the container's names layout so the player can read it.
ArchiveEntrySpec squareSprite(const char *name, int side, Colour c, const StoredStringState &names) {
    SpriteEncoder encoder{RtString(name), 1};
    RgbaImage image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.set(x, y, c.r, c.g, c.b);
    encoder.addFrame(encoder.addAction(RtString("still"), 0), image);
    SpriteEncodeOptions options;
    options.names = names;
    return ArchiveEntrySpec{RtString(name), ResourceKindSprite, encoder.payload(options)};
}

// Stored actor at (x, y) under parent, Axis by default. Any actor but view gets a single still
// animation at 30 frames per second; view gets kind 3 and no animation.
StoredActorRecord placed(const char *name, int32_t x, int32_t y, const char *parent = "Axis") {
    StoredActorRecord r;
    r.name = RtString(name);
    r.parentName = RtString(parent);
    r.originX = x;
    r.originY = y;
    if (std::string(name) != "view") {
        StoredAnimation still;
        still.name = RtString("still");
        still.imageFile = RtString("still.png");
        still.frameRate = 30;
        r.animations = {still};
        r.initialAnimation = still.name;
    } else {
        r.kind = 3;
    }
    return r;
}

// Container with a view and five actors at the given format version: Gem is placed at (20, 0)
// under Hero, Ghost is not created at start-up, Faded has opacity 0, and Floor carries two tiles
// of its still animation. Every record, sprite and the game file use the same names state.
std::vector<uint8_t> actorGame(uint32_t version, int32_t viewX = 0, int32_t viewY = 0) {
    std::vector<StoredActorRecord> actors = {placed("view", viewX, viewY), placed("Gem", 20, 0, "Hero"),
                                             placed("Hero", 10, 20), placed("Ghost", 100, 20),
                                             placed("Faded", 60, 60), placed("Floor", 10, 100)};
    actors[3].createAtStartup = 0;
    actors[4].opacity = 0;
    StoredTileSet tiles;
    tiles.animationNames = {RtString("still")};
    tiles.tiles = {StoredTile{1, 0, 0, 8, 0}, StoredTile{2, 0, 0, 16, 0}};
    actors[5].tiles = tiles;
    ContainerDescription container;
    // In a container, records are read under the names layout the archive leaves behind.
    StoredStringState names = containerNameState(container.archive, version);
    GameFileDescription game;
    game.formatVersion = version;
    game.archiveFormatIndex = names.archiveFormatIndex;
    for (const StoredActorRecord &r : actors)
        game.actors.push_back({RtString((r.name.str() + ".0").c_str()), writeStoredActorRecord(r, version, names)});
    game.settings.width = 160;
    game.settings.height = 120;
    game.settings.frameRate = 30;
    // The checks below expect black wherever nothing is drawn.
    game.settings.backgroundColor = 0xFF000000u;
    game.settings.showMouse = false;
    container.archive.add(squareSprite("Hero", 8, {255, 0, 0}, names));
    container.archive.add(squareSprite("Gem", 4, {0, 0, 255}, names));
    container.archive.add(squareSprite("Ghost", 8, {255, 0, 0}, names));
    container.archive.add(squareSprite("Faded", 8, {0, 255, 0}, names));
    container.archive.add(squareSprite("Floor", 4, {255, 255, 0}, names));
    container.gameFile = writeGameFile(game);
    container.tableNames = names;
    return writeContainer(container);
}

// Screenshot pixels packed as RGB, three bytes per pixel, row by row; callers keep (x, y) inside
// width by height.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Colour at(int x, int y) const {
        const uint8_t *p = &rgb[size_t(y * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Writes the container to game.dat in dir, runs the player headless on a fixed clock for the given
// number of frames with a screenshot, and loads that screenshot. stdout is discarded and stderr
// goes to errors.txt in dir. A nonzero exit or an unreadable image returns an empty Picture, whose
// zero width fails the callers' size checks.
Picture runAndCapture(const std::vector<uint8_t> &container, const fs::path &dir, int frames = 4) {
    fs::path data = dir / "game.dat", shot = dir / "shot.png";
    std::ofstream(data, std::ios::binary).write(reinterpret_cast<const char *>(container.data()), std::streamsize(container.size()));
    // Paths are wrapped in single quotes for the shell.
    std::string command = "'" + kPlayer + "' --headless --fixed-clock --frames " + std::to_string(frames) + " --screenshot '" + shot.string() +
                          "' --data '" + data.string() + "' >/dev/null 2>'" + (dir / "errors.txt").string() + "'";
    Picture out;
    if (std::system(command.c_str()) != 0) return out;
    int channels = 0;
    // Asking for 3 channels makes stb_image return RGB whatever the file holds, matching Picture's
    // layout.
    stbi_uc *pixels = stbi_load(shot.c_str(), &out.width, &out.height, &channels, 3);
    if (!pixels) return out;
    out.rgb.assign(pixels, pixels + size_t(out.width * out.height * 3));
    stbi_image_free(pixels);
    return out;
}

bool same(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(PlayerRunsActors, StoredActorsArePlacedParentedHiddenAndFadedAlikeAtEveryVersion) {
    ASSERT_TRUE(fs::exists(kPlayer)) << kPlayer;
    std::string pattern = (fs::temp_directory_path() / "tessary-actors-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place and creates the directory, which is
    // reused for every version.
    fs::path dir = mkdtemp(pattern.data());
    Picture first;
    for (uint32_t version : {9u, 14u, 22u, 23u, 26u, 28u, 29u}) {
        SCOPED_TRACE(version);
        Picture shot = runAndCapture(actorGame(version), dir);
        ASSERT_EQ(shot.width, 160);
        ASSERT_EQ(shot.height, 120);
        const Colour black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255};
        // Hero's 8-pixel square at (10, 20) covers x 10–17 and y 20–27, so (17, 27) is its last
        // pixel and (18, 28) is background.
        EXPECT_TRUE(same(shot.at(10, 20), red));
        EXPECT_TRUE(same(shot.at(17, 27), red));
        EXPECT_TRUE(same(shot.at(18, 28), black));
        // Gem at (20, 0) relative to Hero lands at (30, 20), and its 4-pixel square ends at (33,
        // 23).
        EXPECT_TRUE(same(shot.at(30, 20), blue)) << "the child is placed in its parent's frame";
        EXPECT_TRUE(same(shot.at(33, 23), blue));
        EXPECT_TRUE(same(shot.at(104, 24), black)) << "an actor not due at start-up stays hidden";
        EXPECT_TRUE(same(shot.at(64, 64), black)) << "opacity 0 draws nothing";
        const Colour yellow{255, 255, 0};
        // Floor's own 4-pixel square covers x 10–13; the expected yellow at 18–21 and 26–29 comes
        // from its two tiles, with gaps between.
        for (int x : {10, 13, 18, 21, 26, 29}) EXPECT_TRUE(same(shot.at(x, 100), yellow)) << "actor and tiles at " << x;
        for (int x : {14, 17, 22, 30}) EXPECT_TRUE(same(shot.at(x, 100), black)) << "between tiles at " << x;
        // Every version must produce the same pixels as the first one run.
        if (first.rgb.empty()) first = shot;
        else EXPECT_EQ(shot.rgb, first.rgb);
    }
    // On failure the directory is kept, with the screenshot and errors.txt, and its path is
    // printed.
    if (!HasFailure()) fs::remove_all(dir);
    else std::fprintf(stderr, "kept %s\n", dir.c_str());
}

TEST(PlayerRunsActors, TheViewsPositionScrollsTheWorld) {
    ASSERT_TRUE(fs::exists(kPlayer)) << kPlayer;
    std::string pattern = (fs::temp_directory_path() / "tessary-view-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    Picture plain = runAndCapture(actorGame(29), dir);
    // Same game with the view placed at (-20, 10).
    Picture moved = runAndCapture(actorGame(29, -20, 10), dir);
    ASSERT_EQ(moved.width, 160);
    // The view looks at world (-20, 10): everything is drawn 20 pixels right and 10 up.
    for (int y = 10; y < 110; ++y)
        for (int x = 0; x < 140; ++x)
            ASSERT_TRUE(same(moved.at(x + 20, y - 10), plain.at(x, y))) << x << "," << y;
    fs::remove_all(dir);
}

// Four frames, one colour each: red, green, blue, white.
const Colour kFrameColours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// Sprite with one action, glow, of four 6×6 frames in kFrameColours order, so the colour shown
// identifies the frame.
ArchiveEntrySpec colourCycleSprite(const char *name, const StoredStringState &names) {
    SpriteEncoder encoder{RtString(name), 1};
    SpriteActionSource &glow = encoder.addAction(RtString("glow"), 0);
    for (Colour c : kFrameColours) {
        RgbaImage image(6, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) image.set(x, y, c.r, c.g, c.b);
        encoder.addFrame(glow, image);
    }
    SpriteEncodeOptions options;
    options.names = names;
    return ArchiveEntrySpec{RtString(name), ResourceKindSprite, encoder.payload(options)};
}

// Actor at (x, 10) playing glow at rate, forward or backward. With sequence set it also gets
// flash, a sequence over glow's frames 2 then 0, and starts on flash instead.
StoredActorRecord lamp(const char *name, int32_t x, uint16_t rate, bool forward, bool sequence) {
    StoredActorRecord r;
    r.name = RtString(name);
    r.originX = x;
    r.originY = 10;
    r.animationForward = forward ? 1 : 0;
    StoredAnimation glow;
    glow.name = RtString("glow");
    glow.imageFile = RtString("glow.png");
    glow.frameRate = rate;
    r.animations = {glow};
    r.initialAnimation = glow.name;
    if (sequence) {
        StoredAnimation flash;
        flash.isSequence = true;
        flash.name = RtString("flash");
        flash.imageFile = RtString("glow");
        flash.frames = {2, 0};
        r.animations.push_back(flash);
        r.initialAnimation = flash.name;
    }
    return r;
}

// Version-29 container, 100×30, with a view and four lamps 20 pixels apart: Ahead and Back at 30
// frames per second forward and backward, Slow at 15, and Flash playing its sequence. Each lamp
// gets its own sprite under its name; view gets none.
std::vector<uint8_t> lampGame() {
    const uint32_t version = 29;
    ContainerDescription container;
    StoredStringState names = containerNameState(container.archive, version);
    GameFileDescription game;
    game.formatVersion = version;
    game.archiveFormatIndex = names.archiveFormatIndex;
    StoredActorRecord view = placed("view", 0, 0);
    std::vector<StoredActorRecord> actors = {view, lamp("Ahead", 10, 30, true, false), lamp("Back", 30, 30, false, false),
                                             lamp("Slow", 50, 15, true, false), lamp("Flash", 70, 30, true, true)};
    for (const StoredActorRecord &r : actors) {
        game.actors.push_back({RtString((r.name.str() + ".0").c_str()), writeStoredActorRecord(r, version, names)});
        if (r.name != "view") container.archive.add(colourCycleSprite(r.name.c_str(), names));
    }
    game.settings.width = 100;
    game.settings.height = 30;
    game.settings.frameRate = 30;
    game.settings.showMouse = false;
    container.gameFile = writeGameFile(game);
    container.tableNames = names;
    return writeContainer(container);
}

// Actors start in frame 2 and are first stepped in frame 3; after a run of F frames an actor has
// stepped F - 2 times.
TEST(PlayerRunsActors, AnimationsPlayForwardBackwardAtTheirRateAndInSequence) {
    ASSERT_TRUE(fs::exists(kPlayer)) << kPlayer;
    std::string pattern = (fs::temp_directory_path() / "tessary-lamps-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    std::vector<uint8_t> game = lampGame();
    // frames 2 to 7 gives steps 0 to 5.
    for (int frames = 2; frames <= 7; ++frames) {
        SCOPED_TRACE(frames);
        Picture shot = runAndCapture(game, dir, frames);
        ASSERT_EQ(shot.width, 100);
        int steps = frames - 2;
        EXPECT_TRUE(same(shot.at(12, 12), kFrameColours[steps % 4])) << "forward";
        // Backward from frame 0: one step shows frame 3 (white), two steps show frame 2.
        EXPECT_TRUE(same(shot.at(32, 12), kFrameColours[(4 - steps % 4) % 4])) << "backward";
        // At half the game's rate the frame moves on odd steps: steps 1 and 2 show frame 1, step 3
        // shows frame 2.
        EXPECT_TRUE(same(shot.at(52, 12), kFrameColours[((steps + 1) / 2) % 4])) << "half the game's rate";
        // Steps 0 and 1 show glow frame 2 (blue) and step 2 shows frame 0 (red); after that, odd
        // steps are blue and even steps red.
        EXPECT_TRUE(same(shot.at(72, 12), kFrameColours[steps % 2 == 1 || steps == 0 ? 2 : 0])) << "sequence 2, 0";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tessary
