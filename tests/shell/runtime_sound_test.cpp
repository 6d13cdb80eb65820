/*
 * Runs the runtime with the SDL_mixer sound system on the dummy audio driver, playing a generated
 * WAV file written to a temporary path. The tests check that sounds play only in game mode. They
 * also check that leaving game mode stops and frees everything and resets the volumes, and that
 * pausing or suspending the game pauses the audio device.
 */
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <filesystem>
#include <fstream>

#include "runtime_fixture.h"
#include "sound/mixer_sound_system.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;
using testing::RuntimeFixture;

// A second of a 440 Hz tone, 16-bit mono at 22050 Hz.
std::vector<uint8_t> toneWav() {
    const uint32_t samples = 22050;
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    // The RIFF size is the 36 header bytes that follow it plus the data: 36 + 22050 × 2 = 44136.
    le(36 + samples * 2, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    // The fmt chunk is 16 bytes long: PCM format 1, one channel, 22050 samples a second, 44100
    // bytes a second, 2-byte frames and 16 bits a sample.
    le(16, 4), le(1, 2), le(1, 2), le(22050, 4), le(44100, 4), le(2, 2), le(16, 2);
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    le(samples * 2, 4);
    // The sign flips every 25 samples, giving a square wave with a period of 50 samples; the cast
    // keeps the low 16 bits of the two's-complement value.
    for (uint32_t i = 0; i < samples; ++i) le(uint32_t(int16_t((i / 25) % 2 ? 8000 : -8000)), 2);
    return out;
}

class RuntimeSound : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        auto sound = std::make_unique<MixerSoundSystem>();
        sound_ = sound.get();
        // Replaces the base fixture's world with one that owns a mixer sound system; sound_
        // borrows it and is valid only while world_ holds it.
        world_ = std::make_unique<testing::FakeWorld>(std::move(sound));
        // The process id keeps this file apart from other test processes.
        path_ = (fs::temp_directory_path() / ("tessary-tone-" + std::to_string(getpid()) + ".wav")).string();
        std::ofstream out(path_, std::ios::binary);
        std::vector<uint8_t> wav = toneWav();
        out.write(reinterpret_cast<const char *>(wav.data()), std::streamsize(wav.size()));
    }
    void TearDown() override {
        // The world is destroyed first, so the mixer lets go of the file before it is removed.
        world_.reset();
        fs::remove(path_);
        RuntimeFixture::TearDown();
    }
    RtString tone() const { return RtString(path_.c_str()); }

    MixerSoundSystem *sound_ = nullptr;
    std::string path_;
};

TEST_F(RuntimeSound, TheDeviceOpensWithTheRuntimeAndSoundsNeedGameMode) {
    ASSERT_TRUE(sound_->deviceOpen());
    // Outside game mode nothing plays, and kNoChannel comes back.
    EXPECT_EQ(runtime().soundSystem().playSound(tone(), kFullVolume, 1, 0), kNoChannel);
    runtime().setGameMode(true, false);
    EXPECT_GE(runtime().soundSystem().playSound(tone(), kFullVolume, 1, 0), kFirstMixingChannel);
}

TEST_F(RuntimeSound, StoppingGameModeLeavesNothingForTheNextStart) {
    SoundSystem &sound = runtime().soundSystem();
    runtime().setGameMode(true, false);
    int channel = sound.playSound(tone(), kFullVolume, 0, kFullPan);
    ASSERT_GE(channel, kFirstMixingChannel);
    sound.setVolume(channel, 0.5);
    ASSERT_EQ(sound.playMusic(tone(), kFullVolume, 0, kHighPriorityMusic), 1);
    sound.setMusicVolume(10);
    runtime().setGameMode(false, false);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(sound_->loadedSoundCount(), 0u);
    // The runtime's channel numbers start at kFirstMixingChannel, so the mixer's index is the
    // difference; passing a volume of -1 only reads it.
    EXPECT_EQ(Mix_Volume(channel - kFirstMixingChannel, -1), kFullVolume);
    EXPECT_EQ(sound.musicVolume(), kFullVolume);

    runtime().setGameMode(true, false);
    // Nothing left over resumes: only the newly started sound plays.
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_GE(sound.playSound(tone(), kFullVolume, 0, 0), kFirstMixingChannel);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(RuntimeSound, PauseAndSuspendPauseTheAudio) {
    runtime().setGameMode(true, false);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    runtime().pauseGame(true);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    runtime().pauseGame(false);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
    runtime().suspendGame(true);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    runtime().suspendGame(false);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
}

}  // namespace
}  // namespace tessary
