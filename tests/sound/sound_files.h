#pragma once
// Small sound and music files made on the spot: a sine WAV, a one-note MIDI song, a looping
// four-channel module, and an Ogg Vorbis file encoded from a WAV with oggenc.

#include <cstdint>
#include <string>
#include <vector>

namespace tessary::testing {

// 16-bit PCM mono sine at `hertz`, `milliseconds` long, peak `amplitude`.
std::vector<uint8_t> sineWav(int rate, int hertz, int milliseconds, int amplitude = 12000);
// Format 0, one track: one note held for about two seconds on a piano.
std::vector<uint8_t> oneNoteMidi();
// A "M.K." module whose single pattern plays a looped square wave on channel one, over and over.
std::vector<uint8_t> squareWaveModule();
// The WAV encoded by oggenc; empty when oggenc cannot be run.
std::vector<uint8_t> oggFromWav(const std::vector<uint8_t> &wav, const std::string &scratchDirectory);

}  // namespace tessary::testing
