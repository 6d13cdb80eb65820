/*
 * Builds small audio files byte by byte in memory. Three helpers append little-endian fields,
 * big-endian fields and unterminated text, and each maker lays out its format's header before its
 * data. sineWav and squareWaveModule synthesise their samples, while oneNoteMidi wraps a fixed
 * track. oggFromWav writes a WAV to disk and runs oggenc through the shell to get the encoded
 * bytes.
 */
#include "sound_files.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tessary::testing {

namespace {

// Appends the lowest byte first, so le(out, 16, 2) gives 0x10 then 0x00.
void le(std::vector<uint8_t> &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Appends the highest byte first, as the MIDI and module headers need.
void be(std::vector<uint8_t> &out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// Appends the characters without a terminating zero, which suits four-letter chunk tags.
void text(std::vector<uint8_t> &out, const char *s) {
    while (*s) out.push_back(uint8_t(*s++));
}

}  // namespace

std::vector<uint8_t> sineWav(int rate, int hertz, int milliseconds, int amplitude) {
    // Computed through int64_t so rate * milliseconds cannot overflow. At 22050 Hz, 200 ms gives
    // 4410 samples, 8820 data bytes and a RIFF size of 36 + 8820 = 8856.
    uint32_t samples = uint32_t(int64_t(rate) * milliseconds / 1000);
    std::vector<uint8_t> out;
    text(out, "RIFF");
    le(out, 36 + samples * 2, 4);
    text(out, "WAVEfmt ");
    le(out, 16, 4);
    le(out, 1, 2);  // PCM
    le(out, 1, 2);  // mono
    le(out, uint32_t(rate), 4);
    // The byte rate and block align follow from one 16-bit channel, which takes two bytes per
    // sample.
    le(out, uint32_t(rate) * 2, 4);
    le(out, 2, 2);
    le(out, 16, 2);
    text(out, "data");
    le(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        double value = amplitude * std::sin(2 * M_PI * hertz * double(i) / rate);
        // Rounds, narrows to int16_t, then writes the low two bytes, so negative samples come out
        // in two's complement.
        le(out, uint32_t(int16_t(std::lround(value))), 2);
    }
    return out;
}

std::vector<uint8_t> oneNoteMidi() {
    std::vector<uint8_t> track = {
        0x00, 0xC0, 0x00,           // piano
        0x00, 0x90, 60,   110,      // middle C on
        0x83, 0x00, 0x80, 60,   0,  // 384 ticks later (two seconds at 120 bpm), off
        0x00, 0xFF, 0x2F, 0x00,     // end of track
    };
    std::vector<uint8_t> out;
    text(out, "MThd");
    be(out, 6, 4);
    be(out, 0, 2);   // format 0
    be(out, 1, 2);   // one track
    be(out, 96, 2);  // ticks per quarter note
    text(out, "MTrk");
    be(out, uint32_t(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

std::vector<uint8_t> squareWaveModule() {
    constexpr int kSampleBytes = 64;
    std::vector<uint8_t> out(20, 0);  // title
    for (int sample = 0; sample < 31; ++sample) {
        out.insert(out.end(), 22, 0);  // name
        // Only the first of the 31 sample slots holds data; the rest have zero length and a loop
        // length of one word.
        bool used = sample == 0;
        be(out, used ? kSampleBytes / 2 : 0, 2);  // length in words
        out.push_back(0);                         // finetune
        out.push_back(used ? 64 : 0);             // volume
        be(out, 0, 2);                            // loop start
        be(out, used ? kSampleBytes / 2 : 1, 2);  // loop length: the whole sample
    }
    out.push_back(1);    // song length: one position
    out.push_back(127);  // restart
    // The 128-entry order table stays zero, so the single position plays pattern 0.
    out.insert(out.end(), 128, 0);
    text(out, "M.K.");
    // One pattern in which every cell is zero except the first note, set below.
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    // Row 0, channel 0: sample 1 at period 428 (C-2).
    pattern[0] = 0x01;
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    out.insert(out.end(), pattern.begin(), pattern.end());
    // 32 bytes of 100 followed by 32 of -100 make one square period, repeated by the loop over the
    // whole sample.
    for (int i = 0; i < kSampleBytes; ++i) out.push_back(i < kSampleBytes / 2 ? 100 : uint8_t(-100));
    return out;
}

std::vector<uint8_t> oggFromWav(const std::vector<uint8_t> &wav, const std::string &scratchDirectory) {
    std::string in = scratchDirectory + "/ogg-source.wav", out = scratchDirectory + "/encoded.ogg";
    {
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char *>(wav.data()), std::streamsize(wav.size()));
    }
    // Both paths are single-quoted for the shell and oggenc's output is discarded. Any nonzero
    // exit status, including one from a missing command, yields empty bytes.
    std::string command = "oggenc -Q -o '" + out + "' '" + in + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream file(out, std::ios::binary);
    // Reads the whole encoded file into the result.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

}  // namespace tessary::testing
