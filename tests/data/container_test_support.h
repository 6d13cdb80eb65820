#pragma once
// Helpers for the container, embedded file and archive tests: temporary folders, streams that count
// their reads, and a stand-in for the game runtime.

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/container.h"
#include "data/resource_archive.h"
#include "data/stream.h"

namespace tessary::testing_support {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessary-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::vector<uint8_t> readRest(SDL_RWops *rw) {
    std::vector<uint8_t> out;
    uint8_t chunk[256];
    for (int got; (got = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0;) out.insert(out.end(), chunk, chunk + got);
    return out;
}

inline std::vector<uint8_t> bytesOf(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A read-only stream over a copy of some bytes that counts the read calls made on it. The counts
// outlive the stream object, so an owner may close the stream after the test let go of it.
class CountingStream {
public:
    explicit CountingStream(std::vector<uint8_t> bytes) : state_(std::make_shared<State>()) {
        state_->bytes = std::move(bytes);
        rw_ = SDL_AllocRW();
        rw_->seek = seek;
        rw_->read = read;
        rw_->write = [](SDL_RWops *, const void *, int, int) { return 0; };
        rw_->close = [](SDL_RWops *rw) {
            auto *held = static_cast<std::shared_ptr<State> *>(rw->hidden.unknown.data1);
            (*held)->closed = true;
            delete held;
            SDL_FreeRW(rw);
            return 0;
        };
        rw_->hidden.unknown.data1 = new std::shared_ptr<State>(state_);
    }
    // The stream is usually handed over to an owner that closes it.
    SDL_RWops *release() { return rw_; }
    int reads() const { return state_->reads; }
    bool closed() const { return state_->closed; }

private:
    struct State {
        std::vector<uint8_t> bytes;
        size_t position = 0;
        int reads = 0;
        bool closed = false;
    };
    static State &self(SDL_RWops *rw) { return **static_cast<std::shared_ptr<State> *>(rw->hidden.unknown.data1); }
    static int seek(SDL_RWops *rw, int offset, int whence) {
        State &s = self(rw);
        int64_t base = whence == RW_SEEK_SET   ? 0
                       : whence == RW_SEEK_CUR ? int64_t(s.position)
                                               : int64_t(s.bytes.size());
        int64_t target = base + offset;
        if (target < 0) return -1;
        s.position = size_t(target);
        return int(target);
    }
    static int read(SDL_RWops *rw, void *out, int size, int maxnum) {
        State &s = self(rw);
        ++s.reads;
        if (size <= 0 || maxnum <= 0 || s.position >= s.bytes.size()) return 0;
        size_t count = std::min((s.bytes.size() - s.position) / size_t(size), size_t(maxnum));
        std::memcpy(out, s.bytes.data() + s.position, count * size_t(size));
        s.position += count * size_t(size);
        return int(count);
    }

    std::shared_ptr<State> state_;
    SDL_RWops *rw_;
};

// Restores the process-wide stored-string state when a test is done with it.
class StoredStringStateGuard {
public:
    StoredStringStateGuard() : saved_(storedStringState()) {}
    ~StoredStringStateGuard() { storedStringState() = saved_; }

private:
    StoredStringState saved_;
};

// The smallest game file the stand-in runtime understands: a format version and a marker.
inline std::vector<uint8_t> fakeGameFile(uint32_t version) {
    std::vector<uint8_t> out;
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(version >> (8 * i)));
    for (char c : std::string("GAME")) out.push_back(uint8_t(c));
    return out;
}

// Stands in for the game runtime: its game loader reads the fake game file above.
class FakeGameHost : public EmbeddedGameHost {
public:
    RtString programDirectory() const override { return directory; }
    void setEmbedded(bool on) override { embedded = on; }
    ResourceArchive &resourceArchive() override { return archive; }
    LoadResult loadGameData(SDL_RWops *stream, uint32_t baseOffset) override;
    void enterGameMode() override { gameMode = true; }

    RtString directory;
    ResourceArchive archive;
    bool embedded = false;
    bool gameMode = false;
    bool failGameLoad = false;
    int gameLoads = 0;
    uint32_t gameBase = 0;
    uint32_t gameVersion = 0;
    std::string marker;
};

}  // namespace tessary::testing_support
