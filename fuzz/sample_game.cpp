/*
 * Builds small sample games with the project's own writers. Pictures feed a sprite and a font, and
 * these, with text and binary entries, go into an archive whose entry names follow one game
 * version. A game file description is built after its archive, because it takes the archive's
 * format index. A container joins the archive, the game file and embedded files.
 * writeSampleProject writes the newest container to disk, reads and unpacks it, then writes the
 * project's files.
 */
#include "sample_game.h"

#include <cstdio>
#include <fstream>

#include "actors/action_kind.h"
#include "actors/action_record.h"
#include "actors/event_kind.h"
#include "authoring/container_writer.h"
#include "authoring/event_set_writer.h"
#include "authoring/font_encoder.h"
#include "authoring/game_file_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/resource.h"
#include "project/game_contents.h"
#include "project/project_error.h"
#include "project/project_folder.h"
#include "project/project_unpack.h"

namespace tessary::fuzz {

// A pixel is left as constructed when (x + y) % 5 is 0, gets alpha 128 when x % 3 is 0, and 255
// otherwise. In a 6x5 picture, (0, 0) stays empty and (3, 1) is half transparent. Channels wrap in
// uint8_t.
RgbaImage samplePicture(int32_t width, int32_t height, uint8_t tint) {
    RgbaImage image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if ((x + y) % 5 == 0) continue;
            image.set(x, y, uint8_t(x * 20 + tint), uint8_t(y * 30), tint, (x % 3 == 0) ? 128 : 255);
        }
    return image;
}

// The bytes carry no terminating zero.
std::vector<uint8_t> bytesOf(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

namespace {

// The sprite gets id 7. walk has two frames of different sizes, 6x5 and 9x4, each given further
// arguments, some negative. stand has one 3x3 frame with the defaults.
std::vector<uint8_t> spritePayload(const RtString &name, const SpriteEncodeOptions &options) {
    SpriteEncoder encoder(name, 7);
    SpriteActionSource &walk = encoder.addAction(RtString("walk"), 1);
    encoder.addFrame(walk, samplePicture(6, 5, 40), 2, 1, 3, 0);
    encoder.addFrame(walk, samplePicture(9, 4, 90), -1, -2, 0, 1);
    SpriteActionSource &stand = encoder.addAction(RtString("stand"), 2);
    encoder.addFrame(stand, samplePicture(3, 3, 200));
    return encoder.payload(options);
}

}  // namespace

const std::vector<ArchiveSample> &archiveSamples() {
    // The list is built once, on the first call. Its front entry is the one writeSampleProject
    // uses, and only deferred_frames is deferred.
    static const std::vector<ArchiveSample> samples = {
        {"newest_nrv2b", "2.1.5", DecompressMethod::Nrv2b, 29, false},
        {"deferred_frames", "2.1.5", DecompressMethod::Nrv2b, 29, true},
        {"lzo", "2.1.4", DecompressMethod::Lzo1x, 19, false},
        {"legacy", "2.1.3", DecompressMethod::LegacyArithmetic, 12, false},
        {"format2", "2.1.2", DecompressMethod::LegacyArithmetic, 9, false},
        {"oldest_index", "2.1.1", DecompressMethod::Nrv2b, 20, false},
    };
    return samples;
}

namespace {

// Names of the entries follow the game's name rules when the archive is part of a container.
StoredStringState entryNames(const ArchiveWriter &writer, int gameVersion) {
    // The writer's own name state is the starting point. The game version then switches two flags:
    // at 12 neither is set, at 15 only lengthPrefixed, at 29 both.
    StoredStringState names = writer.nameState();
    names.gameFormatVersion = gameVersion;
    names.lengthPrefixed = gameVersion > 14;
    names.scrambled = gameVersion > 15;
    return names;
}

}  // namespace

ArchiveWriter sampleArchive(const ArchiveSample &sample) {
    ArchiveWriter writer{RtString(sample.version.c_str())};
    StoredStringState names = entryNames(writer, sample.gameVersion);
    SpriteEncodeOptions options;
    options.names = names;
    // A deferred sprite is never compressed, and a compressed one is never deferred.
    options.compress = !sample.deferred;
    options.deferred = sample.deferred;
    // Every 13th byte holds its own index cut to a byte (260 becomes 4); the rest cycle through
    // 'a' to 'g'.
    std::vector<uint8_t> blob(700);
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = uint8_t(i % 13 == 0 ? i : 'a' + i % 7);
    // Deferred frames are reread from the archive, so their entry is stored as it is.
    writer.add({RtString("hero"), ResourceKindSprite, spritePayload(RtString("hero"), options), !sample.deferred,
                sample.method});
    // The notes and icon entries omit the two trailing fields that the hero, blob and digits
    // entries pass.
    writer.add(
        {RtString("notes"), ResourceKindTextData, textDataPayload(RtString("notes"), 2, RtString("level one"), names)});
    writer.add({RtString("blob"), ResourceKindBinaryData, binaryDataPayload(RtString("blob"), 3, blob, names), true,
                sample.method});
    writer.add({RtString("tsy Game Icon"), ResourceKindBinaryData,
                binaryDataPayload(RtString("tsy Game Icon"), 4, bytesOf("BM"), names)});
    SpriteEncodeOptions fontOptions;
    fontOptions.names = names;
    // The font's options carry only the names; every other option keeps its default.
    writer.add({RtString("digits"), ResourceKindFont, fontPayload(sampleFont(), fontOptions), true, sample.method});
    return writer;
}

GameFileDescription sampleGame(uint32_t version, int archiveFormatIndex) {
    GameFileDescription g;
    g.formatVersion = version;
    g.archiveFormatIndex = archiveFormatIndex;
    EventSetDescription hero{RtString("Hero"), 1, sampleActions(), uint16_t(kActionRecordSize), archiveFormatIndex};
    std::vector<uint8_t> heroRecord;
    // When the writer refuses the version, a four-byte placeholder stands in for the record, so
    // every version still yields a game.
    if (!writeEventSetRecord(hero, version, heroRecord)) heroRecord = {1, 0, 0, 0};
    g.eventSets = {{RtString("Hero"), heroRecord}};
    g.scripts = {{RtString("Jump"), {2, 0, 0, 0}}};
    g.paths = {{RtString("loop"), {3, 0}}};
    g.actors = {{RtString("Hero.0"), {0, 0, 0, 0}}, {RtString("Hero.1"), {1, 0, 0, 0}}};
    g.actorVariables = {{RtString("mana"), 1}, {RtString("label"), 2}};
    RegionRecord region;
    region.width = 640;
    region.height = 480;
    region.current = true;
    region.memberKeys = {RtString("Hero.0")};
    g.regions = {region};
    g.globalCode = {{RtString("helpers"), RtString("int k;\nint twice(int x) { return 2 * x; }\n")}};
    g.variables = {{RtString("score"), 0, 0, 4, RtString()}, {RtString("names"), 2, 3, 256, RtString("save")}};
    // The second "tick", at index 1, is the entry a packable container erases.
    g.timers = {
        {RtString("tick"), 100, 0, -10, 2}, {RtString("tick"), 50, 0, 3, 2}, {RtString("wobble"), 90, 30, 4, 1}};
    g.nextDepth = 4;
    g.settings.width = 320;
    g.settings.height = 240;
    g.settings.keyRemaps = {{400, 32}};
    g.settings.title = RtString("Seed");
    return g;
}

std::vector<uint8_t> sampleContainer(const ArchiveSample &sample, bool withProgram, bool packable) {
    ContainerDescription container;
    if (withProgram) container.programImage = bytesOf("MZ the player program would be here");
    container.archive = sampleArchive(sample);
    // The archive must be assigned first: the game takes its format index from the archive's name
    // state.
    GameFileDescription game =
        sampleGame(uint32_t(sample.gameVersion), container.archive.nameState().archiveFormatIndex);
    // A project refuses two timers of one name (the loader keeps the first) and script records it
    // cannot read (the sample's only hold their place in the file).
    if (packable) {
        // This erase leaves the timers tick (100) and wobble.
        game.timers.erase(game.timers.begin() + 1);
        game.scripts.clear();
    }
    container.gameFile = writeGameFile(game);
    std::vector<uint8_t> sound(1200);
    // The values run 0, 7, …, 63, then wrap at i = 10 to 70 % 64 = 6.
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = uint8_t((i * 7) % 64);
    container.files = {embeddedSound(RtString("sounds\\boom.wav"), sound, sample.method),
                       embeddedFile(RtString("music\\theme.ogg"), bytesOf("OggS")),
                       embeddedFile(RtString("data\\levels.txt"), bytesOf("level one"))};
    container.tableNames = containerNameState(container.archive, uint32_t(sample.gameVersion));
    return writeContainer(container);
}

// Six actions, each aimed at "Event Actor". A keyDown action gets key code 32, a mouseDown action
// button 1, and the rest an event name.
std::vector<ActionRecord> sampleActions() {
    struct Sample {
        ActionKind kind;
        EventKind event;
        const char *eventName;
        const char *name;
    };
    const Sample samples[] = {
        {ActionKind::changeAnimation, EventKind::create, "", "walk"},
        {ActionKind::createTimer, EventKind::timer, "tick", "tick"},
        {ActionKind::changePath, EventKind::animationFinish, "walk", "loop"},
        {ActionKind::destroyActor, EventKind::collision, "Rock", "Hero"},
        {ActionKind::setText, EventKind::keyDown, "", "Score 10"},
        {ActionKind::scriptEditor, EventKind::mouseDown, "", "Jump"},
    };
    std::vector<ActionRecord> actions;
    for (const Sample &sample : samples) {
        ActionRecord action;
        action.setU16(action_field::kind, uint16_t(sample.kind));
        action.setEventKind(sample.event);
        if (sample.event == EventKind::keyDown)
            action.setI32(action_field::keyCode, 32);
        else if (sample.event == EventKind::mouseDown)
            action.setU8(action_field::mouseButton, 1);
        else
            action.setText(action_field::eventName, RtString(sample.eventName));
        action.setText(action_field::name, RtString(sample.name));
        action.setText(action_field::target, RtString("Event Actor"));
        actions.push_back(action);
    }
    // The indexes follow the samples array: index 1 is the createTimer action and index 3 the
    // collision action, so reordering the array moves these settings.
    actions[1].setU32(action_field::state, 250);
    actions[3].setU8(action_field::collisionSide, 2);
    return actions;
}

FontSource sampleFont() {
    FontSource font;
    font.name = RtString("digits");
    font.id = 9;
    font.lineHeight = 6;
    font.keepCut = 1;
    // The last code is above 255, so only its low byte tints the picture.
    for (uint16_t code : {uint16_t('0'), uint16_t('1'), uint16_t(' '), uint16_t(0x263A)})
        font.glyphs.push_back(glyphFromImage(code, samplePicture(4, 6, uint8_t(code)), 1));
    // Index 2 is the space, redrawn from a blank 4x6 image to give the glyph without visible
    // pixels.
    font.glyphs[2] = glyphFromImage(' ', RgbaImage(4, 6), 1);
    return font;
}

bool writeSampleProject(const std::filesystem::path &folder, std::string &reason) {
    const ArchiveSample &newest = archiveSamples().front();
    // The container is written beside the folder, with ".dat" appended to the folder's path.
    std::filesystem::path container = folder.string() + ".dat";
    std::vector<uint8_t> bytes = sampleContainer(newest, false, true);
    std::ofstream(container, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    GameContents contents;
    ProjectFiles files;
    ProjectError error;
    // The unpacker runs only when reading succeeded; on either failure, error holds the text.
    bool unpacked = readGameContents(container.string(), contents, error) && unpackGame(contents, files, error);
    // The container file is removed before the result is checked, so it is gone on failure as
    // well.
    std::filesystem::remove(container);
    if (!unpacked) {
        reason = error.text();
        return false;
    }
    // writeAll can fail as well, and fills reason itself.
    return files.writeAll(folder, reason);
}

}  // namespace tessary::fuzz
