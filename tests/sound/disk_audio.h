#pragma once
// Sound tests listen through SDL's disk audio driver: the mixed output, 16-bit stereo, is written
// to a file as it plays, a little faster than real time.

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessary::testing {

class DiskAudio {
public:
    // Points the disk driver at a new file; the next device open starts writing it.
    DiskAudio();
    ~DiskAudio();
    const std::string &directory() const { return directory_; }
    std::string file(const std::string &name) const { return directory_ + "/" + name; }

    // Output frames written so far.
    int64_t framesWritten() const;
    // Waits (at most a few seconds) until `count` frames have been written after `from`, and
    // returns them as left/right pairs.
    std::vector<int16_t> framesAfter(int64_t from, int64_t count) const;

private:
    std::string directory_;
    std::string output_;
};

// The loudest sample of one side (0 left, 1 right) of interleaved stereo frames.
int peak(const std::vector<int16_t> &frames, int side);

}  // namespace tessary::testing
