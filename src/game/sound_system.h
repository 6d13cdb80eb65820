#pragma once
// The audio device, sounds and music. Every audio call the player makes goes through this
// interface; NullSoundSystem (game/null_systems.h) stands for a player without sound.

#include "data/game_settings.h"

namespace tessary {

class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    // Opens (or reopens) the device for the settings; true when it is open afterwards.
    virtual bool openDevice(const GameSettings &settings) = 0;
    virtual void closeDevice() = 0;
    // Stops or resumes everything that plays, as pause and suspend do.
    virtual void pauseAll(bool paused) = 0;
    // Full volume and centred panning on every channel and the music.
    virtual void resetChannels() = 0;
    // What is loaded for a game is freed with it.
    virtual void freeSoundsAndMusic() = 0;
};

}  // namespace tessary
