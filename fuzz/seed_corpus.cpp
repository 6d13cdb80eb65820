// Writes the seed corpus of every fuzz target with the project's own writers, so no binary input
// is kept in the repository: containers, archives with sprites and data entries under each block
// method, game files of every format version in both layouts, records of every kind on their own,
// saved variables, the project folder unpacked from a sample game, and the script programs of the tests.
//
//   fuzz_seed_corpus OUTPUT_DIR SCRIPT_PROGRAMS_DIR

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actors/action_record_reader.h"
#include "authoring/canvas_pixels_writer.h"
#include "authoring/container_writer.h"
#include "authoring/event_set_writer.h"
#include "authoring/path_record_writer.h"
#include "authoring/script_record_writer.h"
#include "authoring/stored_actor_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/game_file_format.h"
#include "data/stream.h"
#include "sample_game.h"
#include "shell/saved_variables_file.h"

namespace tessary::fuzz {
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

// A container whose paths and scripts are records the writers made, as unpack describes them, and
// one of each it keeps as bytes (a byte too many).
std::vector<uint8_t> recordsContainer(const ArchiveSample &sample) {
    ContainerDescription container;
    container.archive = sampleArchive(sample);
    uint32_t version = uint32_t(sample.gameVersion);
    GameFileDescription game = sampleGame(version, container.archive.nameState().archiveFormatIndex);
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

// Event sets under every format version, with the version as the first byte: the raw layouts with
// records cut short and padded, the packed ones with each version's block method.
void writeEventSetSeeds(const SeedDir &eventSet) {
    for (uint32_t version = 1; version <= game_format::kNewest; ++version) {
        for (uint16_t recordSize : {uint16_t(kActionRecordSize), uint16_t(120), uint16_t(700)}) {
            if (version >= event_set_format::kPackedActions && recordSize != kActionRecordSize) continue;
            EventSetDescription set{RtString("Hero"), uint8_t(version % 2), sampleActions(), recordSize, 0};
            std::vector<uint8_t> bytes;
            if (!writeEventSetRecord(set, version, bytes)) continue;
            bytes.insert(bytes.begin(), uint8_t(version - 1));
            eventSet.add("version" + std::to_string(version) + "_" + std::to_string(recordSize), bytes);
        }
    }
}

// Font payloads under each block method's game version and the newest archive layout (first bytes:
// the archive format index and the version).
void writeFontSeeds(const SeedDir &font) {
    for (uint32_t version : {9u, 12u, 15u, 19u, 29u}) {
        SpriteEncodeOptions options;
        options.names = gameStoredStringState(version, 5);
        options.compress = version >= 20;
        std::vector<uint8_t> bytes = fontPayload(sampleFont(), options);
        bytes.insert(bytes.begin(), {uint8_t(5), uint8_t(version - 1)});
        font.add("version" + std::to_string(version), bytes);
    }
}

// Canvas pixel records of each block method, with and without the alpha flag.
void writeCanvasSeeds(const SeedDir &canvas) {
    std::vector<uint32_t> values(16 * 9);
    for (size_t i = 0; i < values.size(); ++i) values[i] = i % 3 ? uint32_t(i * 2654435761u) : 0x01000000u;
    for (uint32_t version : {9u, 19u, 29u}) {
        for (uint32_t flags : {0u, 1u}) {
            MemoryWriteStream out;
            if (!writeCanvasPixels(out.rw(), flags, 16, 9, values, decompressMethodForVersion(int(version)))) continue;
            std::vector<uint8_t> bytes = out.bytes();
            bytes.insert(bytes.begin(), uint8_t(version - 1));
            canvas.add("version" + std::to_string(version) + (flags ? "_alpha" : ""), bytes);
        }
    }
}

void writeSavedVariablesSeeds(const SeedDir &saved) {
    SavedVariable score{RtString("score"), 1, 0, RtString(), {42, 0, 0, 0}};
    SavedVariable names{RtString("names"), 2, 2, RtString("save"), std::vector<uint8_t>(512, 'a')};
    SavedVariable speed{RtString("speed"), 3, 3, RtString("save"), std::vector<uint8_t>(24, 0x3F)};
    saved.add("three_groups", encodeSavedVariables({score, names, speed}));
    saved.add("empty", encodeSavedVariables({}));
}

// The unpacked sample project's game.json (the project target puts its files beside every input).
void writeProjectSeeds(const SeedDir &project, const fs::path &scratch) {
    std::string reason;
    if (!writeSampleProject(scratch, reason)) {
        std::fprintf(stderr, "fuzz_seed_corpus: the sample project: %s\n", reason.c_str());
        std::exit(1);
    }
    std::ifstream in(scratch / "game.json", std::ios::binary);
    project.add("sample.json", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace tessary::fuzz

int main(int argc, char **argv) {
    using namespace tessary;
    using namespace tessary::fuzz;
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus OUTPUT_DIR SCRIPT_PROGRAMS_DIR\n");
        return 2;
    }
    std::filesystem::path root(argv[1]);
    SeedDir container(root, "container"), archive(root, "archive"), gameFile(root, "game_file"), info(root, "info"),
        preprocess(root, "preprocess"), script(root, "script"), pathRecord(root, "path_record");
    SeedDir unpack(root, "unpack");
    for (const ArchiveSample &sample : archiveSamples()) {
        std::vector<uint8_t> archiveBytes = sampleArchive(sample).write();
        archiveBytes.insert(archiveBytes.begin(), uint8_t(sample.gameVersion));
        archive.add(sample.label, archiveBytes);
        for (bool withProgram : {true, false}) {
            std::string name = sample.label + (withProgram ? ".exe" : ".dat");
            std::vector<uint8_t> bytes = sampleContainer(sample, withProgram);
            container.add(name, bytes);
            info.add(name, bytes);
            unpack.add(name, bytes);
        }
        unpack.add(sample.label + "-records.dat", recordsContainer(sample));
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
    writeEventSetSeeds(SeedDir(root, "event_set"));
    writeFontSeeds(SeedDir(root, "font"));
    writeCanvasSeeds(SeedDir(root, "canvas_pixels"));
    writeSavedVariablesSeeds(SeedDir(root, "saved_variables"));
    writeProjectSeeds(SeedDir(root, "project"), root / "sample_project");
    return 0;
}
