#include "sound/mixer_sound_system.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

namespace tessary {

namespace {

constexpr int kAudioBufferSamples = 512;
constexpr int kFullVolume = 128;
constexpr Uint8 kCentrePan = 255;

}  // namespace

MixerSoundSystem::~MixerSoundSystem() { closeDevice(); }

bool MixerSoundSystem::openDevice(const GameSettings &settings) {
    closeDevice();
    open_ = Mix_OpenAudio(settings.audioFrequency, AUDIO_S16LSB, settings.stereo ? 2 : 1, kAudioBufferSamples) == 0;
    if (open_) Mix_AllocateChannels(settings.mixingChannels);
    // A missing device is not an error of the game: it plays without sound.
    SDL_ClearError();
    return open_;
}

void MixerSoundSystem::closeDevice() {
    if (!open_) return;
    Mix_CloseAudio();
    open_ = false;
}

void MixerSoundSystem::pauseAll(bool paused) { SDL_PauseAudio(paused ? 1 : 0); }

void MixerSoundSystem::resetChannels() {
    Mix_VolumeMusic(kFullVolume);
    Mix_Volume(-1, kFullVolume);
    int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) Mix_SetPanning(channel, kCentrePan, kCentrePan);
}

}  // namespace tessary
