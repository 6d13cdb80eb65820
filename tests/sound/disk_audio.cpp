#include "disk_audio.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tessary::testing {

namespace {

constexpr int kBytesPerFrame = 4;
constexpr int kWaitMilliseconds = 8000;

}  // namespace

DiskAudio::DiskAudio() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-sound-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    output_ = directory_ + "/output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    // A 512-frame buffer is about 23 ms of sound; writing one every 10 ms runs a little ahead of
    // real time, so that a test's sounds still play when a busy machine holds the test back.
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) SDL_InitSubSystem(SDL_INIT_AUDIO);
}

DiskAudio::~DiskAudio() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

int64_t DiskAudio::framesWritten() const {
    struct stat info;
    if (stat(output_.c_str(), &info) != 0) return 0;
    return int64_t(info.st_size) / kBytesPerFrame;
}

std::vector<int16_t> DiskAudio::framesAfter(int64_t from, int64_t count) const {
    for (int waited = 0; framesWritten() < from + count && waited < kWaitMilliseconds; waited += 5) SDL_Delay(5);
    std::vector<int16_t> frames(size_t(count) * 2, 0);
    std::ifstream in(output_, std::ios::binary);
    in.seekg(std::streamoff(from * kBytesPerFrame));
    in.read(reinterpret_cast<char *>(frames.data()), std::streamsize(frames.size() * 2));
    frames.resize(size_t(in.gcount()) / 2);
    return frames;
}

int peak(const std::vector<int16_t> &frames, int side) {
    int loudest = 0;
    for (size_t i = size_t(side); i < frames.size(); i += 2) loudest = std::max(loudest, std::abs(int(frames[i])));
    return loudest;
}

}  // namespace tessary::testing
