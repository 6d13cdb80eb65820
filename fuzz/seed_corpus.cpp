// Writes the seed corpus of every fuzz target with the project's own writers, so no binary input
// is kept in the repository: containers, archives with sprites and data entries under each block
// method, game files of every format version in both layouts, and the script programs of the tests.
//
//   fuzz_seed_corpus OUTPUT_DIR SCRIPT_PROGRAMS_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/archive_writer.h"
#include "authoring/container_writer.h"
#include "authoring/game_file_writer.h"
#include "authoring/path_record_writer.h"
#include "authoring/script_record_writer.h"
#include "authoring/sprite_encoder.h"
#include "authoring/stored_actor_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/resource.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

class SeedDir {
public:
    SeedDir(const fs::path &root, const std::string &target) : dir_(root / target) { fs::create_directories(dir_); }
    void add(const std::string &name, const std::vector<uint8_t> &bytes) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    void add(const std::string &name, const std::string &text) const {
        add(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    fs::path dir_;
};

std::vector<uint8_t> bytesOf(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A small picture with opaque, half-transparent and empty runs, so every segment kind is written.
RgbaImage samplePicture(int32_t width, int32_t height, uint8_t tint) {
    RgbaImage image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if ((x + y) % 5 == 0) continue;
            image.set(x, y, uint8_t(x * 20 + tint), uint8_t(y * 30), tint, (x % 3 == 0) ? 128 : 255);
        }
    return image;
}

std::vector<uint8_t> spritePayload(const RtString &name, const SpriteEncodeOptions &options) {
    SpriteEncoder encoder(name, 7);
    SpriteActionSource &walk = encoder.addAction(RtString("walk"), 1);
    encoder.addFrame(walk, samplePicture(6, 5, 40), 2, 1, 3, 0);
    encoder.addFrame(walk, samplePicture(9, 4, 90), -1, -2, 0, 1);
    SpriteActionSource &stand = encoder.addAction(RtString("stand"), 2);
    encoder.addFrame(stand, samplePicture(3, 3, 200));
    return encoder.payload(options);
}

struct ArchiveSample {
    std::string label;
    std::string version;
    DecompressMethod method;
    int gameVersion;  // the game format version its entries load under
    bool deferred;
};

const ArchiveSample kArchives[] = {
    {"newest_nrv2b", "2.1.5", DecompressMethod::Nrv2b, 29, false},
    {"deferred_frames", "2.1.5", DecompressMethod::Nrv2b, 29, true},
    {"lzo", "2.1.4", DecompressMethod::Lzo1x, 19, false},
    {"legacy", "2.1.3", DecompressMethod::LegacyArithmetic, 12, false},
    {"format2", "2.1.2", DecompressMethod::LegacyArithmetic, 9, false},
    {"oldest_index", "2.1.1", DecompressMethod::Nrv2b, 20, false},
};

// Names of the entries follow the game's name rules when the archive is part of a container.
StoredStringState entryNames(const ArchiveWriter &writer, int gameVersion) {
    StoredStringState names = writer.nameState();
    names.gameFormatVersion = gameVersion;
    names.lengthPrefixed = gameVersion > 14;
    names.scrambled = gameVersion > 15;
    return names;
}

ArchiveWriter sampleArchive(const ArchiveSample &sample) {
    ArchiveWriter writer{RtString(sample.version.c_str())};
    StoredStringState names = entryNames(writer, sample.gameVersion);
    SpriteEncodeOptions options;
    options.names = names;
    options.compress = !sample.deferred;
    options.deferred = sample.deferred;
    std::vector<uint8_t> blob(700);
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = uint8_t(i % 13 == 0 ? i : 'a' + i % 7);
    // Deferred frames are reread from the archive, so their entry is stored as it is.
    writer.add({RtString("hero"), ResourceKindSprite, spritePayload(RtString("hero"), options), !sample.deferred,
                sample.method});
    writer.add(
        {RtString("notes"), ResourceKindTextData, textDataPayload(RtString("notes"), 2, RtString("level one"), names)});
    writer.add({RtString("blob"), ResourceKindBinaryData, binaryDataPayload(RtString("blob"), 3, blob, names), true,
                sample.method});
    writer.add({RtString("tsy Game Icon"), ResourceKindBinaryData,
                binaryDataPayload(RtString("tsy Game Icon"), 4, bytesOf("BM"), names)});
    return writer;
}

GameFileDescription sampleGame(uint32_t version) {
    GameFileDescription g;
    g.formatVersion = version;
    g.eventSets = {{RtString("Hero"), {1, 0, 0, 0}}};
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
    g.timers = {
        {RtString("tick"), 100, 0, -10, 2}, {RtString("tick"), 50, 0, 3, 2}, {RtString("wobble"), 90, 30, 4, 1}};
    g.nextDepth = 4;
    g.settings.width = 320;
    g.settings.height = 240;
    g.settings.keyRemaps = {{400, 32}};
    g.settings.title = RtString("Seed");
    return g;
}

std::vector<uint8_t> sampleContainer(const ArchiveSample &sample, bool withProgram) {
    ContainerDescription container;
    if (withProgram) container.programImage = bytesOf("MZ the player program would be here");
    container.archive = sampleArchive(sample);
    GameFileDescription game = sampleGame(uint32_t(sample.gameVersion));
    game.archiveFormatIndex = container.archive.nameState().archiveFormatIndex;
    container.gameFile = writeGameFile(game);
    std::vector<uint8_t> sound(1200);
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = uint8_t((i * 7) % 64);
    container.files = {embeddedSound(RtString("sounds\\boom.wav"), sound, sample.method),
                       embeddedFile(RtString("music\\theme.ogg"), bytesOf("OggS")),
                       embeddedFile(RtString("data\\levels.txt"), bytesOf("level one"))};
    container.tableNames = containerNameState(container.archive, uint32_t(sample.gameVersion));
    return writeContainer(container);
}

// A container whose paths and scripts are records the writers made, as unpack describes them, and
// one of each it keeps as bytes (a byte too many).
std::vector<uint8_t> recordsContainer(const ArchiveSample &sample) {
    ContainerDescription container;
    container.archive = sampleArchive(sample);
    uint32_t version = uint32_t(sample.gameVersion);
    GameFileDescription game = sampleGame(version);
    game.archiveFormatIndex = container.archive.nameState().archiveFormatIndex;
    StoredStringState names = containerNameState(container.archive, version);
    std::vector<PathKey> keys(3);
    keys[0] = {0, 0, 0.5, -0.25, 0, 0, 0, 0};
    keys[1] = {40, -20, 0, 0.5, -0.5, 0, 10, 0};
    keys[2] = {80, 10, 0, 0, 0, 1, 20, 7};
    std::vector<uint8_t> odd = writePathRecord(MotionPath(RtString("odd"), 4, {keys[1]}), names);
    odd.push_back(0);
    game.paths = {{RtString("loop"), writePathRecord(MotionPath(RtString("loop"), 21, keys), names)},
                  {RtString("odd"), odd}};
    std::vector<uint8_t> oddScript = scriptRecordBytes({"exodd", "y = 2;", {}}, version, names);
    oddScript.push_back(0);
    game.scripts = {
        {RtString("Jump"), scriptRecordBytes({"", "y = y - 4;\nx = Hero.x;", {"Hero", "collide"}}, version, names)},
        {RtString("odd"), oddScript}};
    container.gameFile = writeGameFile(game);
    container.tableNames = names;
    return writeContainer(container);
}

// Path records as the sequential layout lists them: a curve with every kind of key, a path of one
// key, and one without keys, under the name layout of the version the first byte gives.
std::vector<uint8_t> pathRecords(uint32_t version) {
    std::vector<PathKey> keys(4);
    keys[0] = {0, 0, 0.5, 0, 0, 0, 0, 0};
    keys[1] = {40, -20, 0, 0.5, -0.5, 0, 10, 0};
    keys[2] = {80, 10, 0, 0, 0, 1, 10, 0};
    keys[3] = {-5, 60, 1, -1, 1, 0, 30, 0};
    const MotionPath paths[] = {MotionPath(RtString("curve"), 31, keys), MotionPath(RtString("still"), 5, {keys[1]}),
                                MotionPath(RtString("empty"), 3, {})};
    std::vector<uint8_t> bytes{uint8_t(version - 1)};
    for (const MotionPath &path : paths) {
        std::vector<uint8_t> record = writePathRecord(path, gameStoredStringState(version));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

void writeScriptSeeds(const SeedDir &preprocess, const SeedDir &script, const fs::path &programs) {
    for (const auto &entry : fs::directory_iterator(programs)) {
        std::string extension = entry.path().extension().string();
        if (extension != ".c" && extension != ".before" && extension != ".after") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        preprocess.add(entry.path().filename().string(), text);
        script.add(entry.path().filename().string(), text);
    }
    preprocess.add("directives.c",
                   "#define TWICE(x) ((x) + (x))\n#define STR(x) #x\n#define CAT(a, b) a ## b\n"
                   "#if defined(TWICE) && TWICE(2) == 4\nint CAT(va, lue) = TWICE(3); /* comment */\n#elif 1\n"
                   "#error never\n#else\n#endif\n#ifdef HOST\nchar *s = STR(HOST);\n#endif\n#undef TWICE\n"
                   "#line 40\nint long_line = 1 + \\\n  2;\n");
}

// Stored actors with every optional part: animations and a sequence, text, tiles, a region's size
// and a canvas's pixels.
std::vector<StoredActorRecord> sampleActors() {
    StoredActorRecord hero;
    hero.name = RtString("hero");
    hero.parentName = RtString("ship");
    StoredAnimation walk;
    walk.name = RtString("walk");
    walk.imageFile = RtString("walk.png");
    walk.frameRate = 12;
    StoredAnimation blink;
    blink.isSequence = true;
    blink.name = RtString("blink");
    blink.imageFile = RtString("walk");
    blink.frames = {2, 0, 1};
    hero.animations = {walk, blink};
    hero.initialAnimation = RtString("blink");
    hero.pathXName = RtString("random path");
    hero.text = StoredText{RtString("Score"), RtString("arial"), 1, 2};
    StoredTileSet tiles;
    tiles.animationNames = {RtString("walk")};
    tiles.tiles = {StoredTile{1, 0, 1, 4, 5}, StoredTile{2, 0, 0, -8, 16}};
    hero.tiles = tiles;
    hero.tileMode = 1;
    hero.cloneIndex = 3;
    StoredActorRecord zone;
    zone.name = RtString("zone");
    zone.kind = 4;
    zone.width = 64;
    zone.height = 32;
    StoredActorRecord board;
    board.name = RtString("board");
    board.kind = 1;
    board.width = board.height = 3;
    board.canvas = StoredCanvasPixels{0, 3, 3, std::vector<uint32_t>(9, 0x01000000)};
    return {hero, zone, board};
}

}  // namespace
}  // namespace tessary

int main(int argc, char **argv) {
    using namespace tessary;
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus OUTPUT_DIR SCRIPT_PROGRAMS_DIR\n");
        return 2;
    }
    std::filesystem::path root(argv[1]);
    SeedDir container(root, "container"), archive(root, "archive"), gameFile(root, "game_file"), info(root, "info"),
        preprocess(root, "preprocess"), script(root, "script"), pathRecord(root, "path_record"),
        projectUnpack(root, "project_unpack");
    for (const ArchiveSample &sample : kArchives) {
        std::vector<uint8_t> archiveBytes = sampleArchive(sample).write();
        archiveBytes.insert(archiveBytes.begin(), uint8_t(sample.gameVersion));
        archive.add(sample.label, archiveBytes);
        for (bool withProgram : {true, false}) {
            std::string name = sample.label + (withProgram ? ".exe" : ".dat");
            std::vector<uint8_t> bytes = sampleContainer(sample, withProgram);
            container.add(name, bytes);
            info.add(name, bytes);
            projectUnpack.add(name, bytes);
        }
        projectUnpack.add(sample.label + "-records.dat", recordsContainer(sample));
    }
    for (uint32_t version = 1; version <= game_format::kNewest; ++version) {
        std::vector<uint8_t> bytes = writeGameFile(sampleGame(version));
        std::string name = "version" + std::to_string(version);
        gameFile.add(name, bytes);
        info.add(name + ".gam", bytes);
    }
    for (uint32_t version : {1u, 9u, 15u, 16u, 26u, 28u, 29u})
        pathRecord.add("version" + std::to_string(version), pathRecords(version));
    SeedDir storedActor(root, "stored_actor");
    for (uint32_t version = 1; version <= game_format::kNewest; ++version) {
        for (const StoredActorRecord &record : sampleActors()) {
            std::vector<uint8_t> bytes = writeStoredActorRecord(record, version);
            bytes.insert(bytes.begin(), uint8_t(version));
            storedActor.add(record.name.str() + std::to_string(version), bytes);
        }
    }
    writeScriptSeeds(preprocess, script, argv[2]);
    return 0;
}
