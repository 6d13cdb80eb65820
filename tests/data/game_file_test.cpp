/*
 * Checks the game file reader against files written by the authoring writer and against layouts
 * built byte by byte. The fixture saves and restores the process-wide stored-string state, which
 * parsing changes, and clears the SDL error so each failure message can be checked. Tests cover
 * which fields each format version stores, and where sections move between versions. Others cover
 * refusal of truncated files, oversized counts and out-of-range positions, actor-index lookup by
 * clone name, timer usability, and the older sequential layout read piece by piece.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "authoring/game_file_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/game_file_index.h"
#include "data/game_file_sections.h"
#include "data/stream.h"

namespace tessary {
namespace {

namespace gf = game_format;

// Keeps the process-wide stored-string state and SDL error of one test to itself.
class GameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parsing publishes the format version and the string layout into this shared state, so it
        // is saved here and put back in TearDown.
        saved_ = storedStringState();
        SDL_ClearError();
    }
    void TearDown() override { storedStringState() = saved_; }

    // Reads `bytes` placed after `base` bytes of something else, as a container does.
    static bool parse(const std::vector<uint8_t> &file, GameFileContents &out, uint32_t base = 0) {
        // base filler bytes of 0xCC precede the file. The stream is placed at the file's start and
        // base is passed along, so index positions come back as stream positions rather than file
        // offsets.
        std::vector<uint8_t> bytes(base, 0xCC);
        bytes.insert(bytes.end(), file.begin(), file.end());
        // rw is declared after bytes, so it is closed before the buffer it reads from is freed.
        RWopsPtr rw(SDL_RWFromMem(bytes.data(), int(bytes.size())));
        SDL_RWseek(rw.get(), int(base), RW_SEEK_SET);
        return readGameFileContents(rw.get(), base, out);
    }
    StoredStringState saved_;
};

GameFileRecord record(const char *name, std::vector<uint8_t> bytes) {
    return GameFileRecord{RtString(name), std::move(bytes)};
}

// A game using every section, with values that differ from every default.
GameFileDescription sampleGame(uint32_t version) {
    GameFileDescription g;
    g.formatVersion = version;
    // "Rock" has an empty record, which lets a test check that no position is given to it.
    g.eventSets = {record("Ship", {1, 2, 3}), record("Rock", {})};
    g.paths = {record("Loop", {4, 5})};
    g.scripts = {record("Fire", {6}), record("Move", {7, 8, 9, 10})};
    // Actor names carry a clone suffix after the dot.
    g.actors = {record("Ship.0", {11, 12}), record("Ship.3", {13})};
    g.actorVariables = {{RtString("health"), 0}, {RtString("label"), 2}};
    RegionRecord region;
    region.x = -40;
    region.y = 15;
    region.width = 640;
    region.height = 480;
    region.current = true;
    region.memberKeys = {RtString("Ship.0"), RtString("Rock.1")};
    // The second region keeps every default.
    g.regions = {region, RegionRecord{}};
    g.globalCode = {{RtString("helpers"), RtString("int twice(int a) { return 2 * a; }")}};
    g.variables = {{RtString("score"), 0, 10, 40, RtString("progress")}, {RtString("name"), 2, 0, 256, RtString()}};
    g.timers = {{RtString("tick"), 250, 100, 5, 1}};
    g.nextDepth = 77;
    GameSettings &s = g.settings;
    s.width = 320;
    s.height = 200;
    s.fullscreen = true;
    s.frameRate = 60;
    s.audioFrequency = 22050;
    s.stereo = false;
    s.mixingChannels = 16;
    s.showMouse = false;
    s.suspendWhenInactive = false;
    s.keyRemaps = {{97, 98}, {400, 32}};
    s.gridFlags[0] = true;
    s.gridWidth = 8;
    s.gridHeight = 12;
    s.gridColors[0] = 0x112233;
    s.gridColors[1] = 0x445566;
    s.backgroundColor = 0xFFFF0000;
    s.viewMargin = 33;
    s.reserved = 9;
    s.description = RtString("A test game");
    s.title = RtString("Tessary test");
    return g;
}

TEST_F(GameFileTest, EveryIndexedVersionReadsBackWhatItStores) {
    // Every version from 9 to the newest is written and read back, checking each field against the
    // version that first stores it.
    for (uint32_t v = 9; v <= gf::kNewest; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        GameFileDescription g = sampleGame(v);
        std::vector<uint8_t> file = writeGameFile(g);
        GameFileContents c;
        // Fields a version does not store keep what the reader held before.
        c.settings.suspendWhenInactive = true;
        constexpr uint32_t kBase = 100;
        // The file is parsed after 100 filler bytes, so positions must include that offset.
        ASSERT_TRUE(parse(file, c, kBase)) << SDL_GetError();
        EXPECT_EQ(c.formatVersion, v);
        EXPECT_EQ(storedStringState().gameFormatVersion, int(v));

        ASSERT_EQ(c.scripts.size(), 2u);
        EXPECT_TRUE(c.scripts[1].name == "Move");
        // Positions are absolute in the stream and point at the record bytes.
        uint32_t at = c.scripts[1].position - kBase;
        // The record must lie inside the file before its bytes are compared.
        ASSERT_LT(at + 4, file.size());
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + at, file.begin() + at + 4), (std::vector<uint8_t>{7, 8, 9, 10}));
        EXPECT_EQ(c.eventSets[1].position, 0u);  // no record bytes: no position
        ASSERT_EQ(c.actors.size(), 2u);
        EXPECT_TRUE(c.actors[1].name == "Ship.3");

        // Actor variables appear from version 12, global code from 13, and variable array sizes
        // and save groups from 24.
        EXPECT_EQ(c.actorVariables.size(), v >= 12 ? 2u : 0u);
        if (v >= 12) {
            EXPECT_TRUE(c.actorVariables[1].name == "label" && c.actorVariables[1].type == 2);
        }
        ASSERT_EQ(c.regions.size(), 2u);
        EXPECT_EQ(c.regions[0].x, -40);
        EXPECT_TRUE(c.regions[0].current);
        ASSERT_EQ(c.regions[0].memberKeys.size(), 2u);
        EXPECT_TRUE(c.regions[0].memberKeys[1] == "Rock.1");
        EXPECT_EQ(c.globalCode.size(), v >= 13 ? 1u : 0u);
        if (v >= 13) {
            EXPECT_TRUE(c.globalCode[0].text == "int twice(int a) { return 2 * a; }");
        }

        ASSERT_EQ(c.variables.size(), 2u);
        EXPECT_TRUE(c.variables[0].name == "score");
        EXPECT_EQ(c.variables[0].arraySize, v >= 24 ? 10 : 0);
        EXPECT_EQ(c.variables[0].saveGroup == "progress", v >= 24);
        ASSERT_EQ(c.timers.size(), 1u);
        // Before version 11 a timer is one 16-bit interval that repeats for ever.
        EXPECT_EQ(c.timers[0].firstInterval, 250);
        // From version 11 the second interval and the repeat count are stored.
        EXPECT_EQ(c.timers[0].secondInterval, v >= 11 ? 100 : 0);
        EXPECT_EQ(c.timers[0].repeatCount, v >= 11 ? 5 : kTimerRepeatForever);
        EXPECT_EQ(c.nextDepth, v >= 21 ? 77 : 0);

        const GameSettings &s = c.settings;
        EXPECT_EQ(s.width, 320);
        EXPECT_EQ(s.frameRate, 60);
        EXPECT_EQ(s.audioFrequency, 22050);
        EXPECT_FALSE(s.stereo);
        EXPECT_EQ(s.mixingChannels, 16);
        EXPECT_FALSE(s.showMouse);
        // Up to version 26 the preset true survives; from 27 the stored false is read.
        EXPECT_EQ(s.suspendWhenInactive, v < 27);
        EXPECT_EQ(s.keyRemaps.size(), v >= 18 ? 2u : 0u);
        EXPECT_EQ(s.gridHeight, 12);
        // Grid colours and the background colour exist from version 25, the view margin from 28
        // and the reserved byte from 29; earlier versions leave them at zero.
        EXPECT_EQ(s.gridColors[1], v >= 25 ? 0x445566u : 0u);
        EXPECT_EQ(s.backgroundColor, v >= 25 ? 0xFFFF0000u : 0u);
        EXPECT_EQ(s.viewMargin, v >= 28 ? 33 : 0);
        EXPECT_EQ(s.reserved, v >= 29 ? 9 : 0);
        EXPECT_TRUE(s.description == "A test game");
        EXPECT_TRUE(s.title == "Tessary test");
    }
}

TEST_F(GameFileTest, NamesFollowTheLayoutOfTheirVersion) {
    // The wide title includes a unit above 0xFF, which only the 16-bit layout of version 26
    // onwards can hold.
    const uint16_t wide[] = {'S', 0x00E9, 0x263A, 0};
    for (uint32_t v : {9u, 14u, 15u, 16u, 26u, 28u}) {
        SCOPED_TRACE("version " + std::to_string(v));
        GameFileDescription g = sampleGame(v);
        // Wide texts only exist where the layout has 16-bit characters.
        RtString title = v >= 26 ? RtString(wide) : RtString("Plain title");
        g.settings.title = title;
        g.actors = {record("Hero.0", {1})};
        GameFileContents c;
        ASSERT_TRUE(parse(writeGameFile(g), c)) << SDL_GetError();
        EXPECT_TRUE(c.settings.title == title);
        EXPECT_TRUE(c.actors[0].name == "Hero.0");
        // Length prefixes start at version 15 and scrambling at 16.
        EXPECT_EQ(storedStringState().lengthPrefixed, v >= 15);
        EXPECT_EQ(storedStringState().scrambled, v >= 16);
    }
}

TEST_F(GameFileTest, VersionAndWriterLimits) {
    GameFileContents c;
    GameFileDescription g = sampleGame(29);
    // Writer version 0x01020700 is accepted while 0x01020701 is refused.
    g.writerVersion = 0x01020700;
    EXPECT_TRUE(parse(writeGameFile(g), c));
    g.writerVersion = 0x01020701;
    EXPECT_FALSE(parse(writeGameFile(g), c));
    std::vector<uint8_t> file = writeGameFile(sampleGame(29));
    // The version is stored little-endian, so the first byte sets it to 30.
    file[0] = 30;
    EXPECT_FALSE(parse(file, c));
    // The file is refused, yet the version read is still reported.
    EXPECT_EQ(c.formatVersion, 30u);
}

// The layouts around each version boundary, built byte by byte from the format's description.
class ByteBuilder {
public:
    explicit ByteBuilder(uint32_t version) : v_(version) {}
    // The comma expression appends the byte and then returns the builder, so calls chain.
    ByteBuilder &u8(uint8_t x) { return bytes_.push_back(x), *this; }
    // Wider values are written little-endian, low half first.
    ByteBuilder &u16(uint16_t x) { return u8(uint8_t(x)).u8(uint8_t(x >> 8)); }
    ByteBuilder &u32(uint32_t x) { return u16(uint16_t(x)).u16(uint16_t(x >> 16)); }
    // A stored narrow string of versions 16..25: 16-bit length, scrambled bytes.
    ByteBuilder &text(const char *s) {
        std::vector<uint8_t> chars(s, s + std::strlen(s));
        scrambleBytes(chars.data(), chars.size());
        u16(uint16_t(chars.size()));
        bytes_.insert(bytes_.end(), chars.begin(), chars.end());
        return *this;
    }
    // Version and writer version, then four zero words; the actor-index test reads the counts at 8
    // to 20 as the first index sections.
    ByteBuilder &header() { return u32(v_).u32(0x01000000).u32(0).u32(0).u32(0).u32(0); }
    const std::vector<uint8_t> &bytes() const { return bytes_; }

private:
    uint32_t v_;
    std::vector<uint8_t> bytes_;
};

TEST_F(GameFileTest, GlobalCodeComesBeforeTheVariablesUpToVersion21) {
    for (uint32_t v : {21u, 22u}) {
        ByteBuilder b(v);
        b.header().u16(0).u32(0);  // no actor variables, no regions
        auto code = [&] { b.u16(1).text("unit").text("int k;"); };
        auto variables = [&] { b.u16(1).text("lives").u8(0); };
        // Version 21 writes global code before the variables; version 22 swaps them. The reader
        // must follow either order.
        if (v == 21)
            code(), variables();
        else
            variables(), code();
        // The timer section is empty, and the next depth is 5.
        b.u16(0).u32(5);  // no timers, next depth 5
        // The settings block follows: width, height 240, then the values in the same order
        // settingsFile uses.
        b.u16(320).u16(240).u8(0).u16(30).u16(44100).u8(1).u16(8).u8(1);
        // No key remaps follow, then the grid, then an empty description and an empty title.
        b.u16(0).u8(0).u8(0).u16(20).u16(20).text("").text("");
        GameFileContents c;
        ASSERT_TRUE(parse(b.bytes(), c)) << "version " << v << ": " << SDL_GetError();
        ASSERT_EQ(c.globalCode.size(), 1u);
        EXPECT_TRUE(c.globalCode[0].text == "int k;");
        ASSERT_EQ(c.variables.size(), 1u);
        EXPECT_TRUE(c.variables[0].name == "lives");
        EXPECT_EQ(c.nextDepth, 5);
        EXPECT_EQ(c.settings.height, 240);
    }
}

// The settings block at version v, with the values a reader must find.
std::vector<uint8_t> settingsFile(uint32_t v) {
    ByteBuilder b(v);
    b.header();
    // The actor variable count exists from version 12.
    if (v >= 12) b.u16(0);
    b.u32(0);                         // regions
    if (v >= 13 && v < 22) b.u16(0);  // early global code
    b.u16(0);                         // variables
    if (v >= 22) b.u16(0);            // late global code
    b.u16(0);                         // timers
    if (v >= 21) b.u32(0);            // next depth
    // The settings begin with width 400, height 300, full screen off and frame rate 50.
    b.u16(400).u16(300).u8(0).u16(50).u16(44100).u8(1).u16(8).u8(1);
    if (v >= 27) b.u8(0);                    // suspend when inactive: off
    if (v >= 18) b.u16(1).u16(400).u16(13);  // one key remap
    b.u8(1).u8(0).u16(16).u16(24);           // grid
    if (v >= 25) b.u32(0x101010).u32(0x202020).u32(0xFF00FF00);
    if (v >= 28) b.u32(12);
    if (v >= 29) b.u8(7);
    // Names are narrow up to 25, 16-bit from 26 and carry a kind byte from 28.
    auto text = [&](const char *s) {
        // Up to version 25 the narrow scrambled form of ByteBuilder::text is used.
        if (v < 26) return void(b.text(s));
        std::vector<uint16_t> units(s, s + std::strlen(s));
        // Wide names are scrambled unit by unit before being written.
        scrambleUnits(units.data(), units.size());
        b.u16(uint16_t(units.size()));
        if (v >= 28) b.u8(1);
        for (uint16_t u : units) b.u16(u);
    };
    text("about");
    text("Title");
    return b.bytes();
}

TEST_F(GameFileTest, SettingsFieldsAppearAtTheirVersions) {
    // Versions 17 to 29 cross every settings boundary: 18, 25, 27, 28 and 29.
    for (uint32_t v = 17; v <= 29; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        GameFileContents c;
        c.settings.suspendWhenInactive = true;
        ASSERT_TRUE(parse(settingsFile(v), c)) << SDL_GetError();
        const GameSettings &s = c.settings;
        EXPECT_EQ(s.width, 400);
        EXPECT_EQ(s.frameRate, 50);
        EXPECT_EQ(s.keyRemaps.size(), v >= 18 ? 1u : 0u);
        EXPECT_EQ(s.suspendWhenInactive, v < 27);
        EXPECT_EQ(s.gridWidth, 16);
        EXPECT_EQ(s.gridColors[0], v >= 25 ? 0x101010u : 0u);
        EXPECT_EQ(s.backgroundColor, v >= 25 ? 0xFF00FF00u : 0u);
        EXPECT_EQ(s.viewMargin, v >= 28 ? 12 : 0);
        EXPECT_EQ(s.reserved, v >= 29 ? 7 : 0);
        EXPECT_TRUE(s.title == "Title");
    }
}

TEST_F(GameFileTest, EveryCutShortFileFails) {
    for (uint32_t v : {9u, 20u, 29u}) {
        std::vector<uint8_t> file = writeGameFile(sampleGame(v));
        // Record bytes lie after the settings; cutting into them leaves index positions outside.
        for (size_t length = 0; length < file.size(); ++length) {
            // Every prefix is tried, from the empty file up to one byte short.
            std::vector<uint8_t> cut(file.begin(), file.begin() + ptrdiff_t(length));
            GameFileContents c;
            SDL_ClearError();
            ASSERT_FALSE(parse(cut, c)) << "version " << v << " cut at " << length;
            // Each refusal must leave an error message behind.
            EXPECT_STRNE(SDL_GetError(), "");
        }
    }
}

// Overwrites the 32-bit value at `at`.
void patch32(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    // The value is written little-endian, low byte first.
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

TEST_F(GameFileTest, CountsAndPositionsThatCannotFitAreRefused) {
    GameFileDescription g = sampleGame(29);
    // With the three other indexes empty, the actor index sits right after them at a fixed place.
    g.eventSets.clear();
    g.paths.clear();
    g.scripts.clear();
    g.actors = {record("Hero.0", {1, 2, 3})};
    std::vector<uint8_t> file = writeGameFile(g);
    // Header, three empty indexes, then the actor index: count at 20, name (2 + 1 + 6), position.
    const size_t actorCount = 20, actorPosition = 24 + 9;
    GameFileContents c;
    // The unpatched file must parse, so each failure below comes from its own patch alone.
    ASSERT_TRUE(parse(file, c));
    ASSERT_EQ(c.actors.size(), 1u);

    struct Case {
        const char *what;
        size_t at;
        uint32_t value;
        const char *error;
    };
    const Case cases[] = {
        {"event-set count", 8, 0xFFFFFFFFu, "Game file index count larger than the file"},
        {"actor count", actorCount, 0x40000000u, "Game file index count larger than the file"},
        {"position past the end", actorPosition, uint32_t(file.size()), "Game file index position outside the file"},
        {"position that wraps", actorPosition, 0xFFFFFFF0u, "Game file index position outside the file"},
    };
    // Each case patches a fresh copy of the file. Huge counts cannot fit in what remains of it,
    // and a position equal to the file size points one byte past its end.
    for (const Case &k : cases) {
        std::vector<uint8_t> bad = file;
        patch32(bad, k.at, k.value);
        SDL_ClearError();
        EXPECT_FALSE(parse(bad, c)) << k.what;
        EXPECT_STREQ(SDL_GetError(), k.error) << k.what;
    }
}

TEST_F(GameFileTest, HugeSectionCountsFailBeforeReading) {
    // Regions, member keys and variables each with a count far beyond the file.
    ByteBuilder regions(20);
    // In a version 20 layout the header is followed by zero actor variables and then a region
    // count of 0x7FFFFFFF.
    regions.header().u16(0).u32(0x7FFFFFFF);
    ByteBuilder members(20);
    // One region, with x and y 0, width and height 10 and the current flag off, followed by a
    // member-key count of 0xFFFFFFFF.
    members.header().u16(0).u32(1).u32(0).u32(0).u32(10).u32(10).u8(0).u32(0xFFFFFFFF);
    ByteBuilder variables(20);
    // No regions and no early global code, then a variable count of 0xFFFF.
    variables.header().u16(0).u32(0).u16(0).u16(0xFFFF);
    for (const ByteBuilder *b : {&regions, &members, &variables}) {
        GameFileContents c;
        SDL_ClearError();
        EXPECT_FALSE(parse(b->bytes(), c));
        // All three counts are refused with a message containing "larger than the file".
        EXPECT_NE(std::string(SDL_GetError()).find("larger than the file"), std::string::npos) << SDL_GetError();
    }
}

TEST_F(GameFileTest, ActorVariableNamesEndAtTheirZeroOrTheirLength) {
    ByteBuilder b(12);
    b.header().u16(3);
    b.u16(4).u8('h').u8('p').u8(0).u8('x').u8(1);  // the name stops at the zero
    b.u16(3).u8('a').u8('b').u8('c').u8(0);        // no zero within its length
    b.u16(0).u8(2);                                // no name bytes at all
    std::vector<uint8_t> bytes = b.bytes();
    RWopsPtr rw(SDL_RWFromMem(bytes.data(), int(bytes.size())));
    // Skips the 24-byte header so the section reader starts at the actor variable count.
    SDL_RWseek(rw.get(), 24, RW_SEEK_SET);
    GuardedReadStream in(rw.get());
    std::vector<ActorVariableDeclaration> declarations;
    ASSERT_TRUE(readActorVariableSection(in, declarations));
    ASSERT_EQ(declarations.size(), 3u);
    EXPECT_TRUE(declarations[0].name == "hp");
    EXPECT_EQ(declarations[0].type, 1);
    EXPECT_TRUE(declarations[1].name == "abc");
    EXPECT_TRUE(declarations[2].name.empty());
    EXPECT_EQ(declarations[2].type, 2);
}

TEST(GameFileIndexesTest, CloneZeroIsFoundByTheBareName) {
    GameFileIndexes indexes;
    // Ship.3 is listed before Ship.0, so the bare name must find clone 0 and not the first Ship
    // entry.
    indexes.setActors({{RtString("Ship.3"), 300},
                       {RtString("Ship.0"), 100},
                       {RtString("Rock"), 50},
                       {RtString("Gun.00"), 70},
                       {RtString("Lone.4"), 90}});
    struct Case {
        const char *name;
        uint32_t position;
    };
    // "Gun" finds Gun.00, so two zeros also count as clone 0; "Rock" has no suffix and is found by
    // its own name.
    for (const Case &k : {Case{"Ship", 100}, Case{"Ship.0", 100}, Case{"Ship.3", 300}, Case{"Rock", 50},
                          Case{"Gun", 70}, Case{"Lone.4", 90}}) {
        const ActorIndexEntry *entry = indexes.actor(RtString(k.name));
        ASSERT_NE(entry, nullptr) << k.name;
        EXPECT_EQ(entry->position, k.position) << k.name;
    }
    // A clone other than 0 is found only by its full key.
    EXPECT_EQ(indexes.actor(RtString("Lone")), nullptr);
    EXPECT_EQ(indexes.actor(RtString("Rock.0")), nullptr);

    // Destroying clone 0 under either name marks the one record.
    EXPECT_TRUE(indexes.markDestroyed(RtString("Ship.0")));
    EXPECT_TRUE(indexes.actor(RtString("Ship"))->destroyed);
    EXPECT_FALSE(indexes.actor(RtString("Ship.3"))->destroyed);
    // An unknown name marks nothing and reports false.
    EXPECT_FALSE(indexes.markDestroyed(RtString("Nobody")));
    // The flags are cleared for every record at once.
    indexes.clearDestroyedFlags();
    EXPECT_FALSE(indexes.actor(RtString("Ship.0"))->destroyed);
}

TEST(TimerRecords, OnlyTimersThatCanRunAreUsable) {
    struct Case {
        int32_t first, second, repeat;
        uint8_t type;
        bool usable;
    };
    const Case cases[] = {
        {100, 0, 0, 2, false},                                                       // never repeats
        {100, 0, -10, 2, true},                                                      // for ever
        {100, 0, 3, 2, true},      {100, 0, -5, 2, false},   {0, 0, -10, 2, false},  // no interval
        {100, 150, -10, 1, false},                            // random, lower bound above the upper one
        {100, 50, -10, 1, true},   {100, 150, -10, 2, true},  // a regular timer ignores its second interval
    };
    for (const Case &k : cases) {
        TimerRecord timer{RtString("t"), k.first, k.second, k.repeat, k.type};
        // A first interval of zero, or a repeat count of 0 or -5, makes a timer unusable; -10,
        // labelled for ever, and positive counts are usable.
        EXPECT_EQ(timerIsUsable(timer), k.usable)
            << k.first << " " << k.second << " " << k.repeat << " " << int(k.type);
    }
    // shortTimerRecord builds the older timer: one interval, repeating for ever, type 2.
    TimerRecord old = shortTimerRecord(RtString("old"), 500);
    EXPECT_EQ(old.firstInterval, 500);
    EXPECT_EQ(old.repeatCount, kTimerRepeatForever);
    EXPECT_EQ(old.type, 2);
}

TEST_F(GameFileTest, SequentialFilesRoundTripTheirOwnPieces) {
    // These versions use the sequential layout, read here one piece at a time in the order the
    // file stores them.
    for (uint32_t v : {1u, 4u, 5u, 8u}) {
        GameFileDescription g = sampleGame(v);
        g.paths.clear();
        g.scripts.clear();
        g.eventSets.clear();
        g.actors.clear();
        // The timer is written with a repeat count of 0, but the sequential record keeps only its
        // interval.
        g.timers = {{RtString("slow"), 1500, 0, 0, 0}};
        std::vector<uint8_t> file = writeGameFile(g);
        RWopsPtr rw(SDL_RWFromMem(file.data(), int(file.size())));
        GuardedReadStream in(rw.get());
        ASSERT_EQ(readU32(in.rw()), v);
        // The version is published by hand before any name is read, so the string readers use this
        // version's layout.
        publishGameFormatVersion(v);
        EXPECT_EQ(readU16(in.rw()), 0);  // paths
        EXPECT_EQ(readU16(in.rw()), 0);  // scripts
        ASSERT_EQ(readU16(in.rw()), 2);
        GameVariableRecord variable;
        ASSERT_TRUE(readSequentialVariable(in, v, variable));
        EXPECT_TRUE(variable.name == "score");
        ASSERT_TRUE(readSequentialVariable(in, v, variable));
        // From version 2 a variable stores its type; version 1 reads 0.
        EXPECT_EQ(variable.type, v >= 2 ? 2 : 0);
        EXPECT_EQ(readU16(in.rw()), 0);  // event sets
        // One byte between the event sets and the timers is read and ignored.
        readU8(in.rw());
        ASSERT_EQ(readU16(in.rw()), 1);
        TimerRecord timer;
        ASSERT_TRUE(readSequentialTimer(in, timer));
        EXPECT_EQ(timer.firstInterval, 1500);
        // The 1500 interval survives, and the repeat count comes back as for ever.
        EXPECT_EQ(timer.repeatCount, kTimerRepeatForever);
        EXPECT_EQ(readU16(in.rw()), 0);  // actors
        GameSettings s;
        // The preset false must be replaced, since the sequential reader sets suspendWhenInactive
        // to true.
        s.suspendWhenInactive = false;
        ASSERT_TRUE(readSequentialSettings(in, v, s));
        EXPECT_EQ(s.width, 320);
        EXPECT_TRUE(s.suspendWhenInactive);
        EXPECT_EQ(s.viewMargin, 0);
        // The title is stored only from version 5.
        EXPECT_EQ(s.title == "Tessary test", v >= 5);
        // The pieces above must consume the whole file.
        EXPECT_EQ(in.remaining(), 0);
    }
}

}  // namespace
}  // namespace tessary
