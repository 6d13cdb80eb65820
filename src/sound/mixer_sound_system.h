#pragma once
// Sound through SDL_mixer: the one owner of the audio device and of every mixer call.

#include <SDL/SDL_mixer.h>

#include <memory>

#include "data/keyed_table.h"
#include "game/sound_system.h"
#include "sound/music_player.h"

namespace tessary {

class MixerSoundSystem : public SoundSystem {
public:
    MixerSoundSystem();
    // The device closes with the system that opened it.
    ~MixerSoundSystem() override;
    MixerSoundSystem(const MixerSoundSystem &) = delete;
    MixerSoundSystem &operator=(const MixerSoundSystem &) = delete;

    void attach(GameServices &services) override { services_ = &services; }
    bool openDevice(const GameSettings &settings) override;
    void closeDevice() override;
    bool deviceOpen() const override { return open_; }
    void pauseAll(bool paused) override;
    void resetChannels() override;
    void freeSoundsAndMusic() override;

    int playSound(const RtString &path, int volume, int loops, int pan) override;
    int playMusic(const RtString &path, int volume, int loops, int priority) override;
    void stopSound(int channel) override;
    void setVolume(int channel, double volume) override;
    void setPan(int channel, double pan) override;
    int musicVolume() const override;
    void setMusicVolume(int volume) override;

    // For tests: how many sounds are loaded, and the music worker.
    size_t loadedSoundCount() const { return sounds_.size(); }
    MusicPlayer &music() { return music_; }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk *chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

    // A game runs and the device is open.
    bool playing() const;
    // The mixing channel behind a channel number games see, or -1.
    int mixingChannel(int channel) const;
    Mix_Chunk *loadSound(const RtString &path);

    GameServices *services_ = nullptr;
    bool open_ = false;
    int mixingChannels_ = 0;
    KeyedTable<RtString, ChunkPtr> sounds_;
    MusicPlayer music_;
};

// Points SDL_mixer's MIDI synthesiser at an installed General MIDI soundfont when the environment
// names none, so that MIDI music plays without a system MIDI device.
void chooseMidiSoundFont();

}  // namespace tessary
