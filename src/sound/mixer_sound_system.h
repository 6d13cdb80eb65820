#pragma once
// Sound through SDL_mixer: the one owner of the audio device and of every mixer call.

#include "game/sound_system.h"

namespace tessary {

class MixerSoundSystem : public SoundSystem {
public:
    MixerSoundSystem() = default;
    // The device closes with the system that opened it.
    ~MixerSoundSystem() override;
    MixerSoundSystem(const MixerSoundSystem &) = delete;
    MixerSoundSystem &operator=(const MixerSoundSystem &) = delete;

    bool openDevice(const GameSettings &settings) override;
    void closeDevice() override;
    void pauseAll(bool paused) override;
    void resetChannels() override;
    void freeSoundsAndMusic() override {}

private:
    bool open_ = false;
};

}  // namespace tessary
