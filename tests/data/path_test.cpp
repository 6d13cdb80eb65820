#include <gtest/gtest.h>

#include "container_test_support.h"
#include "data/data_file.h"
#include "data/path.h"

namespace tessary {
namespace {

using namespace testing_support;

TEST(NormalizePath, SeparatorsBecomeSingleBackslashes) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"sounds/boom.wav", "sounds\\boom.wav"},
        {"a//b\\\\c/\\d", "a\\b\\c\\d"},
        {"/abs/path", "\\abs\\path"},
        {"plain", "plain"},
        {"", ""},
        {"dir/", "dir\\"},
    };
    for (const Case &c : cases) EXPECT_EQ(normalizePath(RtString(c.in)).str(), c.out) << c.in;
}

TEST(DiskPath, BackslashesAndLetterCaseFollowTheDisk) {
    TempDir dir;
    writeFile(dir.file("Data/Levels/One.txt"), bytesOf("one"));
    writeFile(dir.file("exact.txt"), bytesOf("exact"));
    writeFile(dir.file("EXACT.TXT"), bytesOf("upper"));
    writeFile(dir.file("twin/a.txt"), bytesOf("a"));
    writeFile(dir.file("twin/A.txt"), bytesOf("A"));

    const std::string &base = dir.path();
    EXPECT_EQ(diskPath((base + "\\Data\\Levels\\One.txt").c_str()), base + "/Data/Levels/One.txt");
    // Every part of the path may differ in case.
    EXPECT_EQ(diskPath((base + "\\data\\LEVELS\\one.TXT").c_str()), base + "/Data/Levels/One.txt");
    // An exact match wins over one that differs in case.
    EXPECT_EQ(diskPath((base + "/exact.txt").c_str()), base + "/exact.txt");
    EXPECT_EQ(diskPath((base + "/EXACT.TXT").c_str()), base + "/EXACT.TXT");
    // Two candidates: no guess is made.
    EXPECT_EQ(diskPath((base + "/twin/a.TXT").c_str()), base + "/twin/a.TXT");
    // A name that does not exist keeps its spelling, in a directory found up to case.
    EXPECT_EQ(diskPath((base + "\\DATA\\new.sav").c_str()), base + "/Data/new.sav");
}

TEST(DiskPath, DataFilesOpenThroughTheCaseFallback) {
    TempDir dir;
    writeFile(dir.file("Sounds/Boom.WAV"), bytesOf("boom"));
    RWopsPtr rw(openDataFile((dir.path() + "\\sounds\\boom.wav").c_str(), "rb"));
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(readRest(rw.get()), bytesOf("boom"));

    // Writing a name that exists in another case writes that file, as on the original system.
    {
        RWopsPtr out(openDataFile((dir.path() + "/SOUNDS/BOOM.wav").c_str(), "wb"));
        ASSERT_NE(out, nullptr);
        SDL_RWwrite(out.get(), "new", 1, 3);
    }
    RWopsPtr again(openDataFile((dir.path() + "/Sounds/Boom.WAV").c_str(), "rb"));
    EXPECT_EQ(readRest(again.get()), bytesOf("new"));

    SDL_ClearError();
    std::string missing = dir.path() + "/nothing.here";
    EXPECT_EQ(openDataFile(missing.c_str(), "rb"), nullptr);
    EXPECT_EQ(std::string(SDL_GetError()), "Couldn't open " + missing);
}

}  // namespace
}  // namespace tessary
