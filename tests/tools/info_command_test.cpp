/*
 * Writes whole game containers with writeContainer, once with a program image before the data and
 * once without, runs the tool's info command on them, and checks the JSON it prints against the
 * ContainerLayout the writer fills in: trailer offsets, archive entries with their stored and raw
 * sizes, the game file's position and the embedded files. A second test spoils a valid container
 * in several ways and requires that the tool exit normally with a non-zero status, print nothing
 * on standard output and write exactly one error line naming the file. runTool gathers both
 * streams for these checks.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "authoring/container_writer.h"
#include "data/resource.h"

namespace tessary {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// popen captures only standard output, so standard error goes to a file in scratch that is read
// after pclose, when the tool has finished writing it; each call overwrites that file. If popen
// fails, status stays -1 and both texts stay empty.
ToolRun runTool(const std::string &arguments, const std::string &scratch) {
    std::string errFile = scratch + "/stderr.txt";
    std::string command = std::string("'") + TESSARY_TOOL + "' " + arguments + " 2>'" + errFile + "'";
    ToolRun run;
    std::FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    return run;
}

class InfoCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessary-tool-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string &name, const std::vector<uint8_t> &bytes) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    std::string dir_;
};

std::vector<uint8_t> bytesOf(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The entry added with the extra true is the one the tests expect to be stored smaller than its
// raw size. The sound is packed with Nrv2b, so its embedded size is below its 3000 bytes; the
// files lie back to back, so the second starts where the first ends.
ContainerDescription sampleGame(bool withProgram) {
    ContainerDescription game;
    if (withProgram) game.programImage = bytesOf("MZ the player program would be here");
    game.archive = ArchiveWriter(RtString("2.1.5"));
    StoredStringState names = containerNameState(game.archive, 29);
    std::vector<uint8_t> big(3000, 'z');
    game.archive.add({RtString("credits"), ResourceKindTextData,
                      textDataPayload(RtString("credits"), 1, RtString("thanks"), names)});
    game.archive.add(
        {RtString("big blob"), ResourceKindBinaryData, binaryDataPayload(RtString("big blob"), 2, big, names), true});
    game.archive.add({RtString("tsy Game Icon"), ResourceKindBinaryData,
                      binaryDataPayload(RtString("tsy Game Icon"), 3, bytesOf("BM not really"), names)});
    // The info command is expected to report formatVersion 29 from these bytes at the game file's
    // position.
    game.gameFile = {29, 0, 0, 0, 'G', 'A', 'M', 'E'};
    game.files = {embeddedSound(RtString("sounds\\boom.wav"), big, DecompressMethod::Nrv2b),
                  embeddedFile(RtString("music\\theme.ogg"), bytesOf("OggS")),
                  embeddedFile(RtString("data\\levels.txt"), bytesOf("level one"))};
    game.tableNames = names;
    return game;
}

TEST_F(InfoCommand, DescribesEveryEntryAndEmbeddedFile) {
    for (bool withProgram : {true, false}) {
        SCOPED_TRACE(withProgram ? "executable" : ".dat");
        ContainerLayout layout;
        std::vector<uint8_t> image = writeContainer(sampleGame(withProgram), &layout);
        std::string path = write(withProgram ? "game.exe" : "game.dat", image);
        ToolRun run = runTool("info '" + path + "'", dir_);
        ASSERT_EQ(run.status, 0) << run.err;
        nlohmann::json info = nlohmann::json::parse(run.out);

        EXPECT_EQ(info["size"], image.size());
        EXPECT_EQ(info["trailer"]["archive"], layout.archivePosition);
        EXPECT_EQ(info["trailer"]["filesBase"], layout.filesBase);
        EXPECT_EQ(info["trailer"]["table"], layout.tablePosition);
        EXPECT_EQ(info["archive"]["magic"], "TSYI");
        EXPECT_EQ(info["archive"]["version"], "2.1.5");
        EXPECT_EQ(info["gameFile"]["position"], layout.gameFilePosition);
        EXPECT_EQ(info["gameFile"]["formatVersion"], 29);

        const auto &entries = info["archive"]["entries"];
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0]["name"], "credits");
        EXPECT_EQ(entries[0]["type"], "TextData");
        EXPECT_EQ(entries[0]["storedSize"], entries[0]["rawSize"]);
        EXPECT_EQ(entries[1]["name"], "big blob");
        EXPECT_EQ(entries[1]["kind"], 8);
        // Length, kind byte and eight characters of name, id, size, bytes.
        EXPECT_EQ(entries[1]["rawSize"], 2 + 1 + 8 + 4 + 4 + 3000);
        EXPECT_LT(entries[1]["storedSize"], entries[1]["rawSize"]);
        EXPECT_EQ(entries[2]["name"], "tsy Game Icon");

        const auto &files = info["embeddedFiles"];
        ASSERT_EQ(files.size(), 3u);
        EXPECT_EQ(files[0]["name"], "sounds\\boom.wav");
        EXPECT_EQ(files[0]["offset"], 0);
        EXPECT_LT(files[0]["size"], 3000);
        EXPECT_EQ(files[1]["name"], "music\\theme.ogg");
        // The second file's offset equals the first file's size, so offsets count from filesBase
        // with no gap between files.
        EXPECT_EQ(files[1]["offset"], files[0]["size"]);
        EXPECT_EQ(files[1]["size"], 4);
        EXPECT_EQ(files[2]["name"], "data\\levels.txt");
        EXPECT_EQ(files[2]["size"], 9);
    }
}

TEST_F(InfoCommand, RefusesFilesThatAreNotGameContainers) {
    ContainerLayout layout;
    const std::vector<uint8_t> good = writeContainer(sampleGame(true), &layout);
    // Overwrites four bytes at offset `at` with `value`, lowest byte first, on a copy of the good
    // container.
    auto spoil = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
        return bytes;
    };
    // The trailer is taken to be the container's last 16 bytes; the first case spoils its first
    // value.
    const size_t trailer = good.size() - 16;
    // The index position of the first archive entry: after magic, "2.1.5\0", three values, game
    // start, count and the stored name "credits" (length, kind byte, seven characters).
    const size_t firstPosition = layout.archivePosition + 4 + 6 + 12 + 8 + 2 + 1 + 7;
    struct Case {
        const char *label;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"not a container", bytesOf("just some text that is not a game at all")},
        {"empty file", {}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"cut before the trailer", std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(trailer))},
        {"offsets past the end", spoil(trailer, 0x7FFFFFF0)},
        {"archive entry past the end", spoil(firstPosition, 0x7FFFFFF0)},
        {"table count larger than the file", spoil(layout.tablePosition, 0x20000000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = write("bad.dat", c.bytes);
        ToolRun run = runTool("info '" + path + "'", dir_);
        EXPECT_NE(run.status, 0);
        // -1 comes from a failed popen or from a tool ended by a signal, such as a crash on these
        // bytes.
        EXPECT_NE(run.status, -1) << "the tool did not exit normally";
        EXPECT_TRUE(run.out.empty()) << run.out;
        // One line naming the file.
        EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
        // Exactly one newline: a single message, with no further lines such as a partial report
        // after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A path that does not exist only has to give a non-zero status; its output is not checked.
    ToolRun missing = runTool("info '" + dir_ + "/nowhere.dat'", dir_);
    EXPECT_NE(missing.status, 0);
}

}  // namespace
}  // namespace tessary
