#include "sound/mixer_sound_system.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>

#include "data/packed_file.h"
#include "game/game_services.h"

namespace tessary {

namespace {

constexpr int kAudioBufferSamples = 512;
// Settings come from game files: a rate or channel count outside what any sound card offers would
// make the mixer's conversion and channel tables overflow, so they are brought to the nearest
// value that works.
constexpr int kLowestFrequency = 8000;
constexpr int kHighestFrequency = 192000;
constexpr int kMostMixingChannels = 256;
constexpr Uint8 kCentrePan = 255;
constexpr int kTableSize = 64;
constexpr int kLoadLimit = 60;

// Left and right levels for a pan in -255..255: the far side fades, the near one stays full.
std::pair<Uint8, Uint8> panLevels(int pan) {
    pan = std::clamp(pan, -kFullPan, kFullPan);
    Uint8 left = pan > 0 ? Uint8(kFullPan - pan) : kCentrePan;
    Uint8 right = pan < 0 ? Uint8(kFullPan + pan) : kCentrePan;
    return {left, right};
}

double clampedUnit(double value, double low) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, low, 1.0);
}

}  // namespace

MixerSoundSystem::MixerSoundSystem() : sounds_(kTableSize, kLoadLimit) {}

MixerSoundSystem::~MixerSoundSystem() { closeDevice(); }

bool MixerSoundSystem::openDevice(const GameSettings &settings) {
    closeDevice();
    chooseMidiSoundFont();
    int frequency = std::clamp(settings.audioFrequency, kLowestFrequency, kHighestFrequency);
    open_ = Mix_OpenAudio(frequency, AUDIO_S16LSB, settings.stereo ? 2 : 1, kAudioBufferSamples) == 0;
    int channels = std::clamp(settings.mixingChannels, 0, kMostMixingChannels);
    mixingChannels_ = open_ ? Mix_AllocateChannels(channels) : 0;
    // A missing device is not an error of the game: it plays without sound.
    SDL_ClearError();
    return open_;
}

void MixerSoundSystem::closeDevice() {
    // The worker may be starting music on the device that is about to go.
    music_.stopWorker();
    if (!open_) return;
    Mix_HaltChannel(-1);
    music_.free();
    sounds_.clear();
    Mix_CloseAudio();
    open_ = false;
    mixingChannels_ = 0;
}

void MixerSoundSystem::pauseAll(bool paused) { SDL_PauseAudio(paused ? 1 : 0); }

void MixerSoundSystem::resetChannels() {
    if (!open_) return;
    Mix_VolumeMusic(kFullVolume);
    Mix_Volume(-1, kFullVolume);
    for (int channel = 0; channel < mixingChannels_; ++channel) Mix_SetPanning(channel, kCentrePan, kCentrePan);
}

void MixerSoundSystem::freeSoundsAndMusic() {
    music_.stopWorker();
    if (!open_) return;
    // Freeing a chunk halts its channels; halting first leaves no channel busy for the next game.
    Mix_HaltChannel(-1);
    sounds_.clear();
    music_.free();
}

bool MixerSoundSystem::playing() const { return open_ && services_ && services_->gameMode(); }

int MixerSoundSystem::mixingChannel(int channel) const {
    if (channel < kFirstMixingChannel || channel - kFirstMixingChannel >= mixingChannels_) return -1;
    return channel - kFirstMixingChannel;
}

Mix_Chunk *MixerSoundSystem::loadSound(const RtString &path) {
    if (ChunkPtr *loaded = sounds_.find(path)) return loaded->get();
    // Embedded sounds are packed blocks; the loader closes the stream whatever it finds.
    SDL_RWops *source = openPackedFile(path, services_->embedded());
    Mix_Chunk *chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) return nullptr;
    sounds_.insert(path, ChunkPtr(chunk));
    return chunk;
}

int MixerSoundSystem::playSound(const RtString &path, int volume, int loops, int pan) {
    if (!playing()) return kNoChannel;
    Mix_Chunk *chunk = loadSound(path);
    if (!chunk) return kNoChannel;
    Mix_VolumeChunk(chunk, volume);
    int channel = Mix_PlayChannel(-1, chunk, std::max(loops, 1) - 1);
    if (channel < 0) return kNoChannel;
    auto [left, right] = panLevels(pan);
    Mix_SetPanning(channel, left, right);
    return channel + kFirstMixingChannel;
}

int MixerSoundSystem::playMusic(const RtString &path, int volume, int loops, int priority) {
    if (!playing()) return 0;
    MusicRequest request{path, volume, std::max(loops, 1), priority};
    if (priority == kMediumPriorityMusic || priority == kLowPriorityMusic) {
        music_.playLater(std::move(request));
        return 1;
    }
    return music_.playNow(request) ? 1 : 0;
}

void MixerSoundSystem::stopSound(int channel) {
    if (!playing()) return;
    if (channel == kMusicChannel)
        music_.halt();
    else if (int mixing = mixingChannel(channel); mixing >= 0)
        Mix_HaltChannel(mixing);
}

void MixerSoundSystem::setVolume(int channel, double volume) {
    if (!playing()) return;
    int level = int(std::trunc(clampedUnit(volume, 0) * kFullVolume));
    if (channel == kMusicChannel)
        Mix_VolumeMusic(level);
    else if (int mixing = mixingChannel(channel); mixing >= 0)
        Mix_Volume(mixing, level);
}

void MixerSoundSystem::setPan(int channel, double pan) {
    if (!playing()) return;
    int mixing = mixingChannel(channel);
    if (mixing < 0) return;
    auto [left, right] = panLevels(int(std::trunc(clampedUnit(pan, -1) * kFullPan)));
    Mix_SetPanning(mixing, left, right);
}

int MixerSoundSystem::musicVolume() const { return open_ ? Mix_VolumeMusic(-1) : kFullVolume; }

void MixerSoundSystem::setMusicVolume(int volume) {
    if (open_) Mix_VolumeMusic(std::clamp(volume, 0, kFullVolume));
}

}  // namespace tessary
