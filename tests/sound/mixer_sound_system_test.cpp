/*
 * Drives MixerSoundSystem through SDL_mixer and judges it by ear. Each test writes WAV bytes into
 * the DiskAudio scratch directory, asks the system to play them, then reads the disk driver's
 * output and compares the peak on each side. The fixture opens the device at 22050 Hz with four
 * mixing channels. The tests expect those channels to be numbered 2 to 5 on the system's side and
 * 0 to 3 inside SDL_mixer, so direct Mix_ queries subtract kFirstMixingChannel. Music tests also
 * cover the background loader, whose progress is followed through backgroundLoads(), and one test
 * plays from a container registered in memory.
 */
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "authoring/container_writer.h"
#include "data/embedded_file.h"
#include "disk_audio.h"
#include "fake_services.h"
#include "sound/mixer_sound_system.h"
#include "sound_files.h"

namespace tessary {
namespace {

using testing::DiskAudio;
using testing::peak;

constexpr int kRate = 22050;
constexpr int kChannels = 4;
// The level a playing beep must beat; the default beep amplitude is 12000.
constexpr int kLoud = 4000;

class MixerSound : public ::testing::Test {
protected:
    void SetUp() override {
        sound_.attach(services_);
        GameSettings settings;
        settings.audioFrequency = kRate;
        settings.mixingChannels = kChannels;
        // listen() turns milliseconds into frames with kRate, which assumes the device runs at
        // this rate.
        ASSERT_TRUE(sound_.openDevice(settings)) << SDL_GetError();
    }
    void TearDown() override {
        sound_.closeDevice();
        // Restores the stored-string state captured when the fixture was built, undoing changes
        // such as the format version the embedded test sets.
        storedStringState() = savedNames_;
    }

    RtString put(const std::string &name, const std::vector<uint8_t> &bytes) {
        std::string path = audio_.file(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return RtString(path.c_str());
    }
    // The file name carries the duration and the amplitude, so beeps with different settings get
    // separate files, while a repeated request rewrites the same path with the same bytes.
    RtString beep(int milliseconds, int amplitude = 12000) {
        return put("beep" + std::to_string(milliseconds) + "-" + std::to_string(amplitude) + ".wav",
                   testing::sineWav(kRate, 440, milliseconds, amplitude));
    }
    // About `milliseconds` of output, starting a buffer or two after now so that what was just
    // asked for is mixed in.
    std::vector<int16_t> listen(int milliseconds) {
        int64_t from = audio_.framesWritten() + 1024;
        // For 150 ms this asks for 22050 * 150 / 1000 = 3307 frames, each a left and a right
        // sample.
        return audio_.framesAfter(from, int64_t(kRate) * milliseconds / 1000);
    }
    void waitForBackgroundLoads(uint64_t count) {
        // Polls every 5 ms for up to five seconds, then requires the count to match exactly, so an
        // extra load fails as well as a missing one.
        for (int waited = 0; sound_.music().backgroundLoads() < count && waited < 5000; waited += 5) SDL_Delay(5);
        ASSERT_EQ(sound_.music().backgroundLoads(), count);
    }

    // Initialised first, before anything in the test can change the stored-string state.
    StoredStringState savedNames_ = storedStringState();
    DiskAudio audio_;  // before the device opens: it names the output file
    testing::FakeServices services_;
    // Declared last, so it is destroyed before the services it was attached to and before
    // DiskAudio removes its files.
    MixerSoundSystem sound_;
};

TEST_F(MixerSound, ASoundIsHeardOnBothSidesAndPlaysItsLoopCount) {
    RtString path = beep(200);
    // Loop counts of 0 or less play once; 20 plays twenty times.
    for (auto [loops, playingAfter400ms] : {std::pair{0, false}, std::pair{-5, false}, std::pair{20, true}}) {
        SCOPED_TRACE(loops);
        int channel = sound_.playSound(path, kFullVolume, loops, 0);
        ASSERT_GE(channel, kFirstMixingChannel);
        std::vector<int16_t> frames = listen(150);
        EXPECT_GT(peak(frames, 0), 10000);
        EXPECT_GT(peak(frames, 1), 10000);
        // By about 400 ms only the single play of the 200 ms beep has ended. This second listen
        // just lets that time pass.
        listen(250);
        // Mix_Playing takes SDL_mixer's own channel number, hence the subtraction.
        EXPECT_EQ(Mix_Playing(channel - kFirstMixingChannel) != 0, playingAfter400ms);
        sound_.stopSound(channel);
    }
}

TEST_F(MixerSound, PanningFadesTheFarSide) {
    RtString path = beep(3000);
    struct Case {
        int pan;
        double leftShare, rightShare;  // of the unpanned peak
    };
    // At pan -127 the right side keeps 128/255 of its level, so 12000 * 128 / 255 gives about
    // 6024. A pan of 100000 is expected to clamp to full right.
    for (Case c :
         {Case{-kFullPan, 1, 0}, Case{kFullPan, 0, 1}, Case{-127, 1, 128.0 / 255}, Case{0, 1, 1}, Case{100000, 0, 1}}) {
        SCOPED_TRACE(c.pan);
        // The 3000 ms beep plays through the whole 100 ms listen, so each case measures a steady
        // tone.
        int channel = sound_.playSound(path, kFullVolume, 1, c.pan);
        ASSERT_GE(channel, kFirstMixingChannel);
        std::vector<int16_t> frames = listen(100);
        EXPECT_NEAR(peak(frames, 0), 12000 * c.leftShare, 300);
        EXPECT_NEAR(peak(frames, 1), 12000 * c.rightShare, 300);
        // Stopped before the next case so that two beeps never add up in the peaks.
        sound_.stopSound(channel);
    }
}

TEST_F(MixerSound, SetPanAndSetVolumeActOnAPlayingChannel) {
    int channel = sound_.playSound(beep(3000), kFullVolume, 1, 0);
    ASSERT_GE(channel, kFirstMixingChannel);
    sound_.setPan(channel, -1.0);
    std::vector<int16_t> frames = listen(100);
    EXPECT_GT(peak(frames, 0), 11000);
    EXPECT_EQ(peak(frames, 1), 0);
    // Beyond full right clamps to full right.
    sound_.setPan(channel, 7.5);
    // Half volume halves the 12000 peak to about 6000.
    sound_.setVolume(channel, 0.5);
    frames = listen(100);
    EXPECT_EQ(peak(frames, 0), 0);
    EXPECT_NEAR(peak(frames, 1), 6000, 300);
}

TEST_F(MixerSound, StopSoundSilencesTheChannel) {
    int channel = sound_.playSound(beep(5000), kFullVolume, 1, 0);
    ASSERT_GE(channel, kFirstMixingChannel);
    EXPECT_GT(peak(listen(100), 0), kLoud);
    sound_.stopSound(channel);
    // The 1024-frame lead in listen skips output mixed before the stop, so any sound heard here
    // means the channel kept playing.
    std::vector<int16_t> after = listen(200);
    EXPECT_EQ(peak(after, 0), 0);
    EXPECT_EQ(peak(after, 1), 0);
    // Channels that are not there are ignored.
    for (int other : {0, -1, kFirstMixingChannel + kChannels, 1 << 30}) sound_.stopSound(other);
}

TEST_F(MixerSound, ASoundPathIsLoadedOnceAndBusyChannelsRefuseMore) {
    RtString path = beep(5000);
    std::vector<int> channels;
    // Four plays of one path fill every mixing channel.
    for (int i = 0; i < kChannels; ++i) channels.push_back(sound_.playSound(path, kFullVolume, 1, 0));
    EXPECT_EQ(sound_.loadedSoundCount(), 1u);
    // Sorted because the test does not depend on which free channel is handed out first.
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(channels, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(sound_.playSound(path, kFullVolume, 1, 0), kNoChannel);
}

TEST_F(MixerSound, NothingPlaysOutsideGameModeOrWithoutALoadableFile) {
    RtString path = beep(500);
    // With gameMode() false, both sound and music requests are refused before anything is loaded,
    // as the zero loaded count shows.
    services_.running = false;
    EXPECT_EQ(sound_.playSound(path, kFullVolume, 1, 0), kNoChannel);
    EXPECT_EQ(sound_.playMusic(path, kFullVolume, 1, kHighPriorityMusic), 0);
    EXPECT_EQ(sound_.playMusic(path, kFullVolume, 1, kLowPriorityMusic), 0);
    EXPECT_EQ(sound_.loadedSoundCount(), 0u);
    services_.running = true;
    // A missing file, a RIFF header cut off after seven bytes, and missing music all fail, and the
    // failed loads leave nothing cached.
    EXPECT_EQ(sound_.playSound(RtString(audio_.file("missing.wav").c_str()), kFullVolume, 1, 0), kNoChannel);
    EXPECT_EQ(sound_.playSound(put("junk.wav", {'R', 'I', 'F', 'F', 1, 2, 3}), kFullVolume, 1, 0), kNoChannel);
    EXPECT_EQ(sound_.playMusic(RtString(audio_.file("missing.ogg").c_str()), kFullVolume, 1, kHighPriorityMusic), 0);
    EXPECT_EQ(sound_.loadedSoundCount(), 0u);
    EXPECT_EQ(peak(listen(100), 0), 0);
}

TEST_F(MixerSound, VolumesAreClampedToTheMixersScale) {
    struct Case {
        int channel;
        double volume;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The scale runs from 0 to 128: 0.5 gives 64 and 0.25 gives 32, while 2.0 or 1e300 saturate at
    // 128 and negative or NaN values give 0. Channels 2 and 5 are the first and last mixing
    // channels.
    for (Case c : {Case{1, 2.0, 128}, Case{1, 0.5, 64}, Case{1, -3, 0}, Case{1, nan, 0}, Case{2, 0.25, 32},
                   Case{5, 1e300, 128}}) {
        SCOPED_TRACE(c.volume);
        sound_.setVolume(c.channel, c.volume);
        // Passing -1 reads a volume without changing it. Mixing channel n is SDL_mixer channel n -
        // 2.
        int actual = c.channel == kMusicChannel ? Mix_VolumeMusic(-1) : Mix_Volume(c.channel - 2, -1);
        EXPECT_EQ(actual, c.expected);
    }
    // Channel 0 and below, and channels past the last, change nothing.
    Mix_Volume(-1, 100);
    // Every SDL_mixer channel was just set to 100, a level none of these calls would produce, so
    // any change made by them shows.
    sound_.setVolume(0, 0.0);
    sound_.setVolume(-4, 0.0);
    sound_.setVolume(kFirstMixingChannel + kChannels, 0.0);
    for (int i = 0; i < kChannels; ++i) EXPECT_EQ(Mix_Volume(i, -1), 100);
}

TEST_F(MixerSound, SettingsNoSoundCardOffersAreBroughtIntoRange) {
    struct Case {
        int frequency, channels;
        int openedFrequency, openedChannels;
    };
    // A maximal request opens at 192000 Hz with 256 channels. Negative or zero frequencies open at
    // 8000 Hz, and a negative channel count opens no channels.
    for (Case c : {Case{INT32_MAX, INT32_MAX, 192000, 256}, Case{-5, -5, 8000, 0}, Case{0, 3, 8000, 3}}) {
        SCOPED_TRACE(c.frequency);
        GameSettings settings;
        settings.audioFrequency = c.frequency;
        settings.mixingChannels = c.channels;
        // The fixture's device is already open here, so each case also reopens an open device.
        ASSERT_TRUE(sound_.openDevice(settings));
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        EXPECT_EQ(frequency, c.openedFrequency);
        EXPECT_EQ(Mix_AllocateChannels(-1), c.openedChannels);
        // A sound still loads and converts to the device's rate.
        int channel = sound_.playSound(beep(100), kFullVolume, 1, 0);
        // With zero channels no sound can start. Otherwise the 22050 Hz beep plays at whatever
        // rate was opened.
        EXPECT_EQ(channel != kNoChannel, c.openedChannels > 0);
    }
}

// Volume is value * 128 and pan is value * 255, truncated toward zero: 0.999 gives 127 and 254,
// and -0.5 gives -64 and -127. Huge values saturate volume at plus or minus 2^30 but pan at plus
// or minus 255, and NaN gives 0 for both.
TEST(ScriptLevels, VolumesAndPansAreTruncatedAndSaturated) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int volume, pan;
    };
    for (Case c : {Case{1.0, 128, 255}, Case{0.5, 64, 127}, Case{-0.5, -64, -127}, Case{0.999, 127, 254},
                   Case{1e300, 1 << 30, 255}, Case{-inf, -(1 << 30), -255}, Case{nan, 0, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(scaledVolume(c.value), c.volume);
        EXPECT_EQ(scaledPan(c.value), c.pan);
    }
}

TEST_F(MixerSound, ResettingForTheNextGameLeavesNothingPlayingOrChanged) {
    // The sound starts panned full left and the music at a reduced amplitude, and the volumes are
    // changed next, so the reset has panning, volumes and music to undo.
    int channel = sound_.playSound(beep(5000), kFullVolume, 1, -kFullPan);
    ASSERT_GE(channel, kFirstMixingChannel);
    ASSERT_EQ(sound_.playMusic(beep(5000, 3000), kFullVolume, 1, kHighPriorityMusic), 1);
    sound_.setVolume(channel, 0.25);
    sound_.setMusicVolume(20);
    // Checked only after both calls together; the test does not separate what each one resets.
    sound_.freeSoundsAndMusic();
    sound_.resetChannels();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(sound_.loadedSoundCount(), 0u);
    EXPECT_FALSE(sound_.music().loaded());
    EXPECT_EQ(sound_.musicVolume(), kFullVolume);
    // Channel volumes return to kFullVolume, undoing the 0.25 set above.
    for (int i = 0; i < kChannels; ++i) EXPECT_EQ(Mix_Volume(i, -1), kFullVolume);
    EXPECT_EQ(peak(listen(100), 0), 0);
    // The channel's panning is centred again: a new sound on it is heard on both sides.
    int again = sound_.playSound(beep(5000), kFullVolume, 1, 0);
    // The freed channel is the one handed out again, so its old pan state is the one being tested.
    ASSERT_EQ(again, channel);
    // A right-side peak above 10000 shows the old full-left pan is gone.
    EXPECT_GT(peak(listen(100), 1), 10000);
}

TEST_F(MixerSound, TheMusicVolumeScalesTheMusic) {
    ASSERT_EQ(sound_.playMusic(beep(5000), kFullVolume, 1, kHighPriorityMusic), 1);
    EXPECT_EQ(sound_.musicVolume(), kFullVolume);
    int full = peak(listen(100), 0);
    EXPECT_GT(full, 10000);
    // 32 is a quarter of the mixer's 128, so the peak drops to about full / 4: from 12000, about
    // 3000.
    sound_.setMusicVolume(32);
    EXPECT_EQ(sound_.musicVolume(), 32);
    EXPECT_NEAR(peak(listen(100), 0), full / 4.0, 400);
    // Passing kMusicChannel to stopSound stops the music.
    sound_.stopSound(kMusicChannel);
    EXPECT_EQ(peak(listen(100), 0), 0);
}

TEST_F(MixerSound, MusicvolIsTheMusicVolumeAndAChangeIsApplied) {
    // Scripts read 96 of 128 as 0.75.
    sound_.setMusicVolume(96);
    double seen = sound_.scriptMusicVolume();
    EXPECT_EQ(seen, 0.75);
    // Writing back the value just read leaves the volume unchanged.
    sound_.applyScriptMusicVolume(seen, seen);
    EXPECT_EQ(sound_.musicVolume(), 96);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto [after, volume] : {std::pair{0.5, 64}, std::pair{3.0, 128}, std::pair{-1.0, 0}, std::pair{nan, 0}}) {
        SCOPED_TRACE(after);
        sound_.setMusicVolume(96);
        // The new script value is scaled to 128 and clamped: 0.5 gives 64, 3.0 gives 128, and -1.0
        // or NaN give 0.
        sound_.applyScriptMusicVolume(0.75, after);
        EXPECT_EQ(sound_.musicVolume(), volume);
    }
    // Without a device scripts see full volume and change nothing.
    sound_.closeDevice();
    EXPECT_EQ(sound_.scriptMusicVolume(), 1.0);
    sound_.applyScriptMusicVolume(1.0, 0.25);
    // The last loop case left the volume at 0, yet after closeDevice it reads as kFullVolume.
    EXPECT_EQ(sound_.musicVolume(), kFullVolume);
}

TEST_F(MixerSound, WavOggModuleAndMidiMusicAreHeard) {
    std::vector<uint8_t> ogg = testing::oggFromWav(testing::sineWav(kRate, 440, 2000), audio_.directory());
    ASSERT_FALSE(ogg.empty()) << "oggenc (vorbis-tools) is needed";
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    for (const Case &c : {Case{"song.wav", testing::sineWav(kRate, 330, 2000)}, Case{"song.ogg", ogg},
                          Case{"song.mod", testing::squareWaveModule()}, Case{"song.mid", testing::oneNoteMidi()}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sound_.playMusic(put(c.name, c.bytes), kFullVolume, 1, kHighPriorityMusic), 1) << SDL_GetError();
        // This bar is lower than for beeps because the module and MIDI songs play at levels the
        // generated files do not pin down.
        EXPECT_GT(peak(listen(300), 0), 500);
        sound_.stopSound(kMusicChannel);
    }
}

TEST_F(MixerSound, BackgroundMusicReturnsAtOnceAndPlaysWhenLoaded) {
    RtString path = beep(5000);
    // A low-priority request returns 1 at once; the worker loads the file later.
    ASSERT_EQ(sound_.playMusic(path, kFullVolume, 1, kLowPriorityMusic), 1);
    waitForBackgroundLoads(1);
    EXPECT_TRUE(sound_.music().loaded());
    EXPECT_GT(peak(listen(100), 0), 10000);
    // A request for a missing file still returns 1: the music then stops and none plays.
    ASSERT_EQ(sound_.playMusic(RtString(audio_.file("gone.ogg").c_str()), kFullVolume, 1, kMediumPriorityMusic), 1);
    // The failed load of the missing file counts as the second background load.
    waitForBackgroundLoads(2);
    EXPECT_FALSE(sound_.music().loaded());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerSound, LowPriorityMusicLoadsBelowNormalPriority) {
    ASSERT_EQ(sound_.playMusic(beep(1000), kFullVolume, 1, kLowPriorityMusic), 1);
    waitForBackgroundLoads(1);
    // Read after a load has completed, and it must be nonzero for the priority check to mean
    // anything.
    int thread = sound_.music().workerThreadId();
    ASSERT_NE(thread, 0);
    int player = getpriority(PRIO_PROCESS, 0);
    // The expected niceness is ten above the test's own, capped at 19, the highest Linux allows.
    // For example, a player at 0 gives 10 and one at 15 gives 19.
    EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(thread)), std::min(player + 10, 19));
}

TEST_F(MixerSound, ResettingStopsTheWorkerAndDropsWhatItHadQueued) {
    RtString path = beep(5000);
    // Ten rounds give the reset several chances to land while the worker is in the middle of a
    // load.
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(sound_.playMusic(path, kFullVolume, 1, kLowPriorityMusic), 1);
        ASSERT_EQ(sound_.playMusic(path, kFullVolume, 1, kMediumPriorityMusic), 1);
        // Called while two requests are queued for the worker or being loaded by it.
        sound_.freeSoundsAndMusic();
        // Nothing the worker had taken or was still to take starts after the reset.
        SDL_Delay(20);
        EXPECT_FALSE(sound_.music().loaded());
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
}

TEST_F(MixerSound, AHighPriorityRequestWinsOverEarlierBackgroundOnes) {
    RtString quiet = beep(5000, 3000), loud = beep(5000, 12000);
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(sound_.playMusic(quiet, kFullVolume, 1, kLowPriorityMusic), 1);
        ASSERT_EQ(sound_.playMusic(loud, kFullVolume, 1, kHighPriorityMusic), 1);
        // Whatever the worker had started, the newest request is what plays.
        SDL_Delay(30);
        // The quiet beep peaks near 3000, so a peak above 10000 means the loud high-priority
        // request is the one playing.
        EXPECT_GT(peak(listen(100), 0), 10000);
    }
}

// Sounds and music inside a container: sounds are packed blocks, music is read from the shared
// container stream by the audio thread while the main thread reads other entries.
TEST_F(MixerSound, EmbeddedSoundsAndMusicPlayFromTheContainer) {
    // The same version that FakeServices reports; TearDown restores the previous state.
    storedStringState().gameFormatVersion = 29;
    std::vector<uint8_t> beepBytes = testing::sineWav(kRate, 440, 3000);
    std::vector<uint8_t> other(20000);
    // A repeating byte pattern, so a read that lands on other data fails the comparison below.
    for (size_t i = 0; i < other.size(); ++i) other[i] = uint8_t(i * 7);
    std::vector<EmbeddedFileSpec> specs = {
        embeddedSound(RtString("sounds\\beep.wav"), beepBytes, DecompressMethod::Nrv2b),
        embeddedFile(RtString("music\\song.wav"), testing::sineWav(kRate, 330, 5000, 8000)),
        embeddedFile(RtString("data.bin"), other),
    };
    ASSERT_LT(specs[0].bytes.size(), beepBytes.size());  // stored compressed
    std::vector<uint8_t> image;
    std::vector<EmbeddedFileEntry> entries;
    for (const EmbeddedFileSpec &file : specs) {
        // Each entry records where its bytes start in the image, their length and the name.
        // Entries follow one another with no gap.
        entries.push_back({uint32_t(image.size()), uint32_t(file.bytes.size()), file.name.str()});
        image.insert(image.end(), file.bytes.begin(), file.bytes.end());
    }
    SDL_RWops *container = SDL_RWFromConstMem(image.data(), int(image.size()));
    // Registered at offset 0 over a memory stream that reads the image in place, so both must
    // outlive playback, which is why the cleanup comes at the end.
    registerEmbeddedFiles(container, 0, entries);
    services_.embeddedGame = true;

    // Requested with a forward slash although it was registered with a backslash, so the lookup is
    // expected to accept either separator.
    int channel = sound_.playSound(RtString("sounds/beep.wav"), kFullVolume, 1, -kFullPan);
    ASSERT_GE(channel, kFirstMixingChannel);
    ASSERT_EQ(sound_.playMusic(RtString("music\\song.wav"), kFullVolume, 1, kHighPriorityMusic), 1);
    // Taken before the reads, so the frames checked are those mixed while the main thread was
    // reading.
    int64_t from = audio_.framesWritten() + 1024;
    // Reads of another entry while the music streams never see the music's bytes.
    for (int i = 0; i < 200; ++i) {
        SDL_RWops *rw = openEmbeddedFile("data.bin");
        ASSERT_NE(rw, nullptr);
        std::vector<uint8_t> got(other.size());
        ASSERT_EQ(SDL_RWread(rw, got.data(), 1, int(got.size())), int(got.size()));
        SDL_RWclose(rw);
        ASSERT_EQ(got, other);
    }
    // kRate / 10 is 2205 frames, or 100 ms.
    std::vector<int16_t> frames = audio_.framesAfter(from, kRate / 10);
    EXPECT_GT(peak(frames, 0), 12000);        // the sound and the music
    EXPECT_NEAR(peak(frames, 1), 8000, 300);  // only the music
    // Music is freed before the container is forgotten and its stream closed, because the audio
    // thread reads from that stream.
    sound_.freeSoundsAndMusic();
    forgetEmbeddedContainer(container);
    SDL_RWclose(container);
}

}  // namespace
}  // namespace tessary
