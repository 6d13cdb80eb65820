/*
 * Checks sounds and music after the full packing path. SetUp copies a project fixture into the
 * scratch directory and writes generated WAV, Ogg, module and MIDI files into it. It then packs
 * the project with buildProject and containerBytes and loads the resulting bytes through
 * ContainerOnly, which registers the embedded files. The mixer opens with the packed game's own
 * settings, and FakeServices reports an embedded game, so entries are played by name from the
 * registered table.
 */
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <filesystem>
#include <fstream>

#include "data/container.h"
#include "data/embedded_file.h"
#include "data/game_file_sections.h"
#include "data/resource_archive.h"
#include "disk_audio.h"
#include "fake_services.h"
#include "project/project_pack.h"
#include "sound/mixer_sound_system.h"
#include "sound_files.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;
using testing::peak;

constexpr int kRate = 22050;

// Reads a container as the player does, without running its game: the archive takes the stream,
// the game file's version sets the block method and name layout, and the embedded files are
// registered over the stream.
class ContainerOnly : public EmbeddedGameHost {
public:
    RtString programDirectory() const override { return RtString(); }
    void setEmbedded(bool) override {}
    ResourceArchive &resourceArchive() override { return archive; }
    // Takes the first 32-bit value of the game data as the format version and returns success
    // without reading the rest.
    LoadResult loadGameData(SDL_RWops *stream, uint32_t) override {
        publishGameFormatVersion(readU32(stream));
        return LoadResult::success();
    }
    void enterGameMode() override {}
    ResourceArchive archive;
};

// Creates any missing parent folders first, so files can go into the fixture's subfolders.
void writeFile(const fs::path &path, const std::vector<uint8_t> &bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

class PackedProjectSound : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's sounds are written into a copy of it, then the copy is packed by the tool's code.
        fs::path project = fs::path(audio_.directory()) / "project";
        // The copy is placed under the DiskAudio directory, so it is removed along with that
        // directory.
        fs::copy(fs::path(TESSARY_SOURCE_DIR) / "tests/projects/sound_and_music", project, fs::copy_options::recursive);
        std::vector<uint8_t> tune = testing::sineWav(kRate, 330, 3000, 8000);
        // The Ogg is encoded from the same tune that song.wav holds.
        std::vector<uint8_t> ogg = testing::oggFromWav(tune, audio_.directory());
        ASSERT_FALSE(ogg.empty()) << "oggenc (vorbis-tools) is needed";
        writeFile(project / "files/sounds/beep.wav", testing::sineWav(kRate, 440, 3000, 12000));
        writeFile(project / "files/music/song.wav", tune);
        writeFile(project / "files/music/song.ogg", ogg);
        writeFile(project / "files/music/song.mod", testing::squareWaveModule());
        writeFile(project / "files/music/song.mid", testing::oneNoteMidi());
        GameBuild build;
        std::vector<std::string> notes;
        ProjectError error;
        ASSERT_TRUE(buildProject(project, PackOptions{}, build, notes, error)) << error.text();
        game_ = build.game;
        // Kept as a member because the const-memory stream below reads straight from these bytes
        // for the whole test.
        container_ = containerBytes(build, {});
        ASSERT_TRUE(loadContainer(RWopsPtr(SDL_RWFromConstMem(container_.data(), int(container_.size()))), host_));
        // Confirms that loading the container registered its embedded files.
        ASSERT_TRUE(embeddedFileTable().enabled());

        services_.embeddedGame = true;
        sound_.attach(services_);
        // Opened with the packed game's settings rather than the fixed rate the other suite uses.
        ASSERT_TRUE(sound_.openDevice(game_.settings));
    }
    void TearDown() override {
        sound_.closeDevice();
        // The archive is unloaded after the device closes and before the stored names are
        // restored.
        host_.archive.unload();
        storedStringState() = savedNames_;
    }
    std::vector<int16_t> listen(int milliseconds) {
        int64_t from = audio_.framesWritten() + 1024;
        return audio_.framesAfter(from, int64_t(kRate) * milliseconds / 1000);
    }

    StoredStringState savedNames_ = storedStringState();
    // Declared before container_ and sound_, so its scratch directory outlives them.
    testing::DiskAudio audio_;
    GameFileDescription game_;
    std::vector<uint8_t> container_;
    ContainerOnly host_;
    testing::FakeServices services_;
    MixerSoundSystem sound_;
};

TEST_F(PackedProjectSound, TheSoundEffectIsAPackedBlockThatPlays) {
    const EmbeddedFileEntry *entry = embeddedFileTable().find("sounds\\beep.wav");
    ASSERT_NE(entry, nullptr);
    // Stored compressed: smaller than the WAV itself.
    EXPECT_LT(entry->size, testing::sineWav(kRate, 440, 3000, 12000).size());
    // At full right pan the left side must stay silent while the right carries the 12000 peak.
    int channel = sound_.playSound(RtString("sounds\\beep.wav"), kFullVolume, 1, kFullPan);
    ASSERT_GE(channel, kFirstMixingChannel);
    std::vector<int16_t> frames = listen(100);
    EXPECT_EQ(peak(frames, 0), 0);
    EXPECT_NEAR(peak(frames, 1), 12000, 300);
}

TEST_F(PackedProjectSound, MusicInEveryFormatPlaysFromTheContainer) {
    // Every name uses backslashes except the MIDI one, so both separators are tried.
    for (const char *name : {"music\\song.wav", "music\\song.ogg", "music\\song.mod", "music/song.mid"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(sound_.playMusic(RtString(name), kFullVolume, 1, kHighPriorityMusic), 1) << SDL_GetError();
        EXPECT_GT(peak(listen(300), 0), 500);
        sound_.stopSound(kMusicChannel);
    }
    // The same through the background worker.
    ASSERT_EQ(sound_.playMusic(RtString("music\\song.ogg"), kFullVolume, 1, kMediumPriorityMusic), 1);
    // Waits up to five seconds for the worker's load. Unlike the other suite it does not assert
    // the count; the peak check follows directly.
    for (int waited = 0; sound_.music().backgroundLoads() < 1 && waited < 5000; waited += 5) SDL_Delay(5);
    EXPECT_GT(peak(listen(300), 0), 500);
}

}  // namespace
}  // namespace tessary
