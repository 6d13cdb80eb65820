#pragma once
// The audio device, sounds and music. Every audio call the player makes goes through this
// interface; NullSoundSystem (game/null_systems.h) stands for a player without sound.

#include "data/game_settings.h"
#include "data/rt_string.h"

namespace tessary {

class GameServices;

// Music priorities as games give them: high loads at once, medium and low in the background.
enum MusicPriority : int { kHighPriorityMusic = 0, kMediumPriorityMusic = 1, kLowPriorityMusic = 2 };

// Channel numbers as games see them: 0 is a failure, 1 the music, n >= 2 mixing channel n - 2.
constexpr int kNoChannel = 0;
constexpr int kMusicChannel = 1;
constexpr int kFirstMixingChannel = 2;
// The mixer's volume scale is 0..128; pans run from -255 (left) to 255 (right).
constexpr int kFullVolume = 128;
constexpr int kFullPan = 255;

// trunc(volume x 128) and trunc(pan x 255) as scripts pass them, saturated (NaN is 0), so that no
// real number a script gives can overflow the integer.
int scaledVolume(double volume);
int scaledPan(double pan);

class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    // The runtime the system asks whether a game runs and whether it is embedded.
    virtual void attach(GameServices &services) = 0;
    // Opens (or reopens) the device for the settings; true when it is open afterwards.
    virtual bool openDevice(const GameSettings &settings) = 0;
    virtual void closeDevice() = 0;
    virtual bool deviceOpen() const = 0;
    // Stops or resumes everything that plays, as pause and suspend do.
    virtual void pauseAll(bool paused) = 0;
    // Full volume and centred panning on every channel and the music.
    virtual void resetChannels() = 0;
    // What is loaded for a game is freed with it; a background music load is waited for first.
    virtual void freeSoundsAndMusic() = 0;

    // The play operations of scripts and actions; outside game mode or without a device they do
    // nothing and return 0. `volume` is on the mixer's scale, `pan` in -255..255 (saturated), and a
    // loop count of 0 or less plays once. playSound gives the channel number games see. (An action
    // record stores its pan as a signed 16-bit number and its volume on the mixer's scale.)
    virtual int playSound(const RtString &path, int volume, int loops, int pan) = 0;
    // 1 when the music plays or a medium or low priority load was queued, else 0.
    virtual int playMusic(const RtString &path, int volume, int loops, int priority) = 0;
    // Channel 1 halts the music, n >= 2 halts mixing channel n - 2; others are ignored.
    virtual void stopSound(int channel) = 0;
    // `volume` 0..1 (clamped) for the music (channel 1) or a mixing channel.
    virtual void setVolume(int channel, double volume) = 0;
    // `pan` -1..1 (clamped) for a mixing channel.
    virtual void setPan(int channel, double pan) = 0;
    // The music volume on the mixer's scale, read before a script runs and set after it.
    virtual int musicVolume() const = 0;
    virtual void setMusicVolume(int volume) = 0;

    // What the script functions call, with volumes and pans as real numbers.
    int playSoundScaled(const RtString &path, double volume, int loops, double pan) {
        return playSound(path, scaledVolume(volume), loops, scaledPan(pan));
    }
    int playMusicScaled(const RtString &path, double volume, int loops, int priority) {
        return playMusic(path, scaledVolume(volume), loops, priority);
    }
    // `musicvol` as a script sees it when it starts: the music volume from 0 to 1.
    double scriptMusicVolume() const { return musicVolume() / double(kFullVolume); }
    // When the script has ended: a `musicvol` it changed from `before` becomes the music volume.
    void applyScriptMusicVolume(double before, double after);
};

}  // namespace tessary
