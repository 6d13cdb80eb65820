/*
 * Tests saving and loading groups of game variables in a file beside the program. Each test starts
 * a game from a generated game file with a list of variables and writes into their script storage.
 * It then calls the game control's saveVars or loadVars and checks the file's bytes or entries and
 * the storage. A load applies only the entries whose name, type, size and group match. Groups from
 * several games share one file with one entry per name, damaged or foreign files change nothing,
 * and a save interrupted by a kill leaves a whole file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "authoring/game_file_writer.h"
#include "game/game_control.h"
#include "runtime_fixture.h"
#include "shell/saved_variables.h"
#include "shell/saved_variables_file.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;
using testing::RuntimeFixture;

GameVariableRecord variable(const char *name, uint8_t type, int32_t arraySize, const char *group) {
    // The fields are the name, type, array size, an unnamed zero and the save group. The tests
    // show that type 0 takes 4 bytes, type 1 takes 8 and type 2 takes 256, each multiplied by the
    // array size when there is one.
    return {RtString(name), type, arraySize, 0, RtString(group)};
}

std::vector<uint8_t> fileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as no bytes.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

class SavedVariables : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "tessary-saves-XXXXXX").string();
        // Saves land in this directory, since startGame makes it the program directory.
        directory_ = mkdtemp(pattern.data());
        // The variables cover all three types, an array of each numeric type, two groups and one
        // variable with no group.
        startGame({variable("hp", 0, 0, "g"), variable("k", 0, 2, "g"), variable("best", 1, 0, "player"),
                   variable("name", 2, 0, "player"), variable("table", 1, 10, "player"), variable("free", 0, 0, "")});
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
        RuntimeFixture::TearDown();
    }

    // A new run of the player with a game of these variables, in game mode.
    void startGame(std::vector<GameVariableRecord> variables) {
        // A fresh world stands for a new run, so nothing of the previous game's storage survives.
        world_ = std::make_unique<testing::FakeWorld>();
        GameFileDescription game;
        game.variables = std::move(variables);
        bytes_ = writeGameFile(game);
        // SDL_RWFromMem reads bytes_ in place, so the buffer is kept as a member for as long as
        // the stream lives.
        stream_.reset(SDL_RWFromMem(bytes_.data(), int(bytes_.size())));
        ASSERT_TRUE(runtime().loadGameData(stream_.get(), 0));
        runtime().programDirectory = RtString(directory_.c_str());
        // Saving and loading need game mode; outside it saveVars writes nothing.
        runtime().setGameMode(true, false);
    }
    std::span<uint8_t> storage(const char *name) { return world_->scripts->gameVariableStorage(RtString(name)); }
    template <typename T>
    void set(const char *name, size_t index, T value) {
        // memcpy at index × sizeof(T) writes an element without assuming the storage is aligned
        // for T; index counts elements, not bytes.
        std::memcpy(storage(name).data() + index * sizeof(T), &value, sizeof(T));
    }
    template <typename T>
    T get(const char *name, size_t index = 0) {
        T value;
        std::memcpy(&value, storage(name).data() + index * sizeof(T), sizeof(T));
        return value;
    }
    GameControl &control() { return runtime().gameControl(); }
    std::string file(const std::string &name) const { return directory_ + "/" + name; }
    std::vector<SavedVariable> entriesOf(const std::string &path) {
        RWopsPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
        std::vector<SavedVariable> entries;
        // Any read short of complete fails the test, so entriesOf also checks that the file is
        // whole.
        EXPECT_EQ(readSavedVariables(rw.get(), entries), SavedVariablesRead::complete);
        return entries;
    }

    std::string directory_;
    std::vector<uint8_t> bytes_;
    RWopsPtr stream_;
};

TEST_F(SavedVariables, ASmallGroupIsWrittenByteForByte) {
    set<int32_t>("hp", 0, 258);
    set<int32_t>("k", 0, 7);
    set<int32_t>("k", 1, -1);
    // Only group g is written; the player group and the ungrouped variable are left out.
    control().saveVars(RtString("save.dat"), RtString("g"));
    std::vector<uint8_t> expected = {
        0x1D, 0, 0, 0,    2,    0,                             // marker 29, two entries
        2,    0, 0, 0xCF, 0xBF, 0, 0, 0, 0, 0, 4, 0, 0,    0,  // "hp", integer, no array, 4 bytes
        1,    0, 0, 0xC0, 4,    0, 0, 0, 2, 1, 0, 0,           // group "g", 4 bytes again, 258
        1,    0, 0, 0xCC, 0,    2, 0, 0, 0, 8, 0, 0, 0,        // "k", integer, array of 2, 8 bytes
        1,    0, 0, 0xC0, 8,    0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
    };
    EXPECT_EQ(fileBytes(file("save.dat")), expected);
}

TEST_F(SavedVariables, EveryTypeIsSavedWithItsSizeAndLoadedInALaterRun) {
    set<double>("best", 0, 12.5);
    std::strcpy(reinterpret_cast<char *>(storage("name").data()), "Ada");
    set<double>("table", 9, -3.0);
    set<int32_t>("free", 0, 5);
    control().saveVars(RtString("save.dat"), RtString("player"));
    std::map<std::string, size_t> sizes;
    // Keyed by name, the map checks both which entries were written and each value's size in
    // bytes.
    for (const SavedVariable &entry : entriesOf(file("save.dat"))) sizes[entry.name.str()] = entry.value.size();
    EXPECT_EQ(sizes, (std::map<std::string, size_t>{{"best", 8}, {"name", 256}, {"table", 80}}));

    startGame({variable("best", 1, 0, "player"), variable("name", 2, 0, "player"), variable("table", 1, 10, "player"),
               variable("free", 0, 0, "")});
    // The new run's storage starts at zero, so the later 12.5 can only come from the file.
    EXPECT_EQ(get<double>("best"), 0.0);
    control().loadVars(RtString("save.dat"), RtString("player"));
    EXPECT_EQ(get<double>("best"), 12.5);
    EXPECT_STREQ(reinterpret_cast<char *>(storage("name").data()), "Ada");
    EXPECT_EQ(get<double>("table", 9), -3.0);
    // free has no group and was never written, so it keeps its zero.
    EXPECT_EQ(get<int32_t>("free"), 0);
}

TEST_F(SavedVariables, GroupsOfTwoGamesShareOneFile) {
    set<int32_t>("hp", 0, 40);
    set<int32_t>("k", 1, 6);
    set<double>("best", 0, 2.5);
    control().saveVars(RtString("shared.sav"), RtString("g"));
    // The second save adds the player group to the file without dropping group g.
    control().saveVars(RtString("shared.sav"), RtString("player"));

    // Another game: its own group, and a variable of the first game's name in another group.
    startGame({variable("hp", 0, 0, "other"), variable("level", 0, 0, "other")});
    set<int32_t>("hp", 0, 99);
    set<int32_t>("level", 0, 3);
    control().saveVars(RtString("shared.sav"), RtString("other"));
    std::map<std::string, std::string> groups;
    // hp appears only once, with the other game's group: a save replaces the entry of the same
    // name even when it comes from another group.
    for (const SavedVariable &entry : entriesOf(file("shared.sav"))) groups[entry.name.str()] = entry.saveGroup.str();
    EXPECT_EQ(groups, (std::map<std::string, std::string>{{"hp", "other"},
                                                          {"k", "g"},
                                                          {"best", "player"},
                                                          {"name", "player"},
                                                          {"table", "player"},
                                                          {"level", "other"}}));

    startGame({variable("hp", 0, 0, "g"), variable("k", 0, 2, "g"), variable("best", 1, 0, "player")});
    // A file holds one entry a name: the last game's hp, which loads into this game's hp of group
    // g since names, types and sizes match; k and best come back from the first game's saves.
    control().loadVars(RtString("shared.sav"), RtString("g"));
    control().loadVars(RtString("shared.sav"), RtString("player"));
    EXPECT_EQ(get<int32_t>("hp"), 99);
    EXPECT_EQ(get<int32_t>("k", 1), 6);
    EXPECT_EQ(get<double>("best"), 2.5);
    // Six names give six entries, so no duplicates accumulate.
    EXPECT_EQ(entriesOf(file("shared.sav")).size(), 6u);
}

TEST_F(SavedVariables, OnlyExactMatchesOfTheGroupAreLoaded) {
    set<int32_t>("hp", 0, 7);
    set<int32_t>("k", 1, 8);
    control().saveVars(RtString("save.dat"), RtString("g"));
    struct Case {
        const char *what;
        GameVariableRecord hp;
    };
    for (const Case &c : {Case{"type changed", variable("hp", 1, 0, "g")}, Case{"array now", variable("hp", 0, 3, "g")},
                          Case{"other group", variable("hp", 0, 0, "h")}}) {
        SCOPED_TRACE(c.what);
        startGame({c.hp, variable("k", 0, 2, "g")});
        set<int32_t>("hp", 0, -5);
        control().loadVars(RtString("save.dat"), RtString("g"));
        EXPECT_EQ(get<int32_t>("hp"), -5);
        // A mismatch skips only that entry; k still loads from the same file.
        EXPECT_EQ(get<int32_t>("k", 1), 8);
    }
}

TEST_F(SavedVariables, TheFileGoesBesideTheProgramWhateverDirectoryIsGiven) {
    fs::create_directories(file("elsewhere"));
    set<int32_t>("hp", 0, 1);
    // Only the part after the last slash or backslash is used as the file name, so every save
    // lands directly in the program directory.
    for (const char *name : {"elsewhere/a.sav", "C:\\games\\b.sav", "elsewhere\\x/c.sav"})
        control().saveVars(RtString(name), RtString("g"));
    EXPECT_TRUE(fs::exists(file("a.sav")));
    EXPECT_TRUE(fs::exists(file("b.sav")));
    EXPECT_TRUE(fs::exists(file("c.sav")));
    EXPECT_TRUE(fs::is_empty(file("elsewhere")));
    // Names without a file part write nothing.
    for (const char *name : {"", "dir/", "..", "."}) control().saveVars(RtString(name), RtString("g"));
    size_t files = 0;
    for ([[maybe_unused]] auto &entry : fs::directory_iterator(directory_)) ++files;
    // The four files are the three saves and the elsewhere directory, so the names without a file
    // part created nothing.
    EXPECT_EQ(files, 4u);
}

TEST_F(SavedVariables, NothingIsWrittenForAnEmptyGroupOrOutsideGameMode) {
    // A group with no variables in the game writes no file.
    control().saveVars(RtString("none.sav"), RtString("no such group"));
    EXPECT_FALSE(fs::exists(file("none.sav")));
    runtime().setGameMode(false, false);
    control().saveVars(RtString("stopped.sav"), RtString("g"));
    EXPECT_FALSE(fs::exists(file("stopped.sav")));
}

TEST_F(SavedVariables, FilesThatAreNotSavedVariablesAreNeverOverwritten) {
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', '\n'};
    std::vector<uint8_t> container(64, 0);
    container[0] = 29;  // even a saved-variables marker does not make a container one
    std::memcpy(container.data() + 60, "TSYX", 4);
    writeFile(file("notes.txt"), text);
    writeFile(file("game.dat"), container);
    set<int32_t>("hp", 0, 3);
    // Both targets exist but aren't saved-variable files, so saveVars leaves them as they are.
    control().saveVars(RtString("notes.txt"), RtString("g"));
    control().saveVars(RtString("game.dat"), RtString("g"));
    EXPECT_EQ(fileBytes(file("notes.txt")), text);
    EXPECT_EQ(fileBytes(file("game.dat")), container);
    control().loadVars(RtString("notes.txt"), RtString("g"));
    // Loading from the text file leaves hp at the value set before.
    EXPECT_EQ(get<int32_t>("hp"), 3);
}

TEST_F(SavedVariables, DamagedFilesChangeNothing) {
    set<int32_t>("hp", 0, 11);
    set<int32_t>("k", 1, 12);
    control().saveVars(RtString("good.sav"), RtString("g"));
    std::vector<uint8_t> good = fileBytes(file("good.sav"));
    auto expectUnchanged = [&](const std::vector<uint8_t> &bytes) {
        writeFile(file("bad.sav"), bytes);
        set<int32_t>("hp", 0, -1);
        set<int32_t>("k", 1, -1);
        // Both values start at -1, so a load that applied only part of the file would change one
        // of them.
        control().loadVars(RtString("bad.sav"), RtString("g"));
        EXPECT_EQ(get<int32_t>("hp"), -1);
        EXPECT_EQ(get<int32_t>("k", 1), -1);
    };
    // Every proper prefix of the good file, from empty up to one byte short, must be refused as a
    // whole.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        expectUnchanged(std::vector<uint8_t>(good.begin(), good.begin() + long(length)));
    }
    // The second entry's two sizes disagree, or claim more than the file holds.
    size_t secondSize = 36 + 2 + 1 + 1 + 1 + 4;
    for (uint8_t bad : {uint8_t(9), uint8_t(0xFF)}) {
        std::vector<uint8_t> bytes = good;
        // The byte at secondSize is overwritten with 9 or 0xFF, and either way neither hp nor k
        // may change.
        bytes[secondSize] = bad;
        expectUnchanged(bytes);
    }
    // Random damage never crashes the reader, whatever it loads.
    std::mt19937 random(7);
    // Seed 7 makes the damage the same on every run; each round changes four random bytes of a
    // copy of the good file.
    for (int round = 0; round < 100; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int flips = 0; flips < 4; ++flips) bytes[random() % bytes.size()] = uint8_t(random());
        writeFile(file("bad.sav"), bytes);
        control().loadVars(RtString("bad.sav"), RtString("g"));
        // Saving over a damaged file is exercised too; only the absence of a crash is checked.
        control().saveVars(RtString("bad.sav"), RtString("g"));
    }
}

// A save killed at any moment leaves the previous file or the new one, never a part of either.
TEST_F(SavedVariables, AKillDuringASaveNeverLeavesAMissingOrMixedFile) {
    // 2000 strings of 256 bytes make a 512000-byte value, so a save takes long enough to be killed
    // midway.
    startGame({variable("pages", 2, 2000, "book")});
    std::string path = file("book.sav");
    std::mt19937 random(11);
    int changes = 0;
    std::vector<uint8_t> previous;
    for (int round = 0; round < 12; ++round) {
        // The child is a copy of the test process that saves until it is killed; it never returns
        // into the test.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves forever, each time with every byte of the half-megabyte value the same.
            for (uint8_t fill = uint8_t(round * 16);; ++fill) {
                std::span<uint8_t> pages = storage("pages");
                std::fill(pages.begin(), pages.end(), fill);
                control().saveVars(RtString("book.sav"), RtString("book"));
            }
        }
        // Once the child has saved at least once, it is killed at some moment of a later save.
        auto firstByte = [&] {
            std::ifstream in(path, std::ios::binary);
            std::vector<char> head(64);
            in.read(head.data(), 64);
            // The result is byte 63 of the file, or -1 while the file is absent or shorter than 64
            // bytes.
            return in.gcount() == 64 ? int(uint8_t(head[63])) : -1;
        };
        int before = previous.empty() ? -1 : previous[0];
        // Waits up to about five seconds for the file to differ from the last round's value, or to
        // appear at all in the first round when before is -1, so the child has finished at least
        // one save of its own.
        for (int waited = 0; firstByte() == before && waited < 5000; ++waited) usleep(1000);
        // A further 0 to 20 ms places the kill at varying points of a later save.
        usleep(useconds_t(random() % 20000));
        kill(child, SIGKILL);
        // Reaping the child makes sure it is gone before the file is read.
        waitpid(child, nullptr, 0);
        std::vector<SavedVariable> entries = entriesOf(path);
        ASSERT_EQ(entries.size(), 1u);
        const std::vector<uint8_t> &value = entries[0].value;
        ASSERT_EQ(value.size(), 2000u * 256u);
        // Every byte being equal to the first shows the value comes from a single save, not from
        // parts of two.
        EXPECT_EQ(std::count(value.begin(), value.end(), value[0]), long(value.size()));
        // A value that differs from the last round's shows that this round's child completed a
        // save.
        if (value != previous) ++changes;
        previous = value;
    }
    // Every child saved before it was killed.
    EXPECT_EQ(changes, 12);
}

}  // namespace
}  // namespace tessary
