#pragma once
// The one music stream: loaded each time a game plays music, at once or on a background worker of
// our own. Replacing or freeing the current music is one step under one lock, whichever thread
// does it, so a music object is never freed twice or played after it was freed.

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "data/rt_string.h"

namespace tessary {

struct MusicRequest {
    RtString path;
    int volume = 128;
    int loops = 1;
    int priority = 0;
    // Order of asking: a request never replaces the music of one asked for after it.
    uint64_t sequence = 0;
};

class MusicPlayer {
public:
    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer &) = delete;
    MusicPlayer &operator=(const MusicPlayer &) = delete;

    // Frees the current music, then loads and starts the request's; false when it does not load.
    // A queued background request is dropped (this one is newer) and one being loaded is waited for.
    bool playNow(MusicRequest request);
    // Hands the request to the worker and returns at once. A queued request that has not started
    // yet is replaced: only the newest one would be heard.
    void playLater(MusicRequest request);
    // Drops what is queued, waits for a load in progress and ends the worker.
    void stopWorker();
    // Halts and frees the current music.
    void free();
    void halt();
    bool loaded();
    // Loads that finished on the worker, for tests that wait for one.
    uint64_t backgroundLoads();
    // The worker's kernel thread id (0 before it first ran), for tests that look at its priority.
    int workerThreadId() const { return workerThreadId_.load(); }

private:
    void workerLoop();
    bool replaceMusic(const MusicRequest &request);
    void freeLocked();

    std::mutex musicLock_;
    Mix_Music *music_ = nullptr;
    // The newest request that has replaced the music.
    uint64_t newestStarted_ = 0;
    // The stream the music reads from while it plays; closed after the music is freed.
    SDL_RWops *source_ = nullptr;

    std::mutex queueLock_;
    std::condition_variable wake_;
    std::optional<MusicRequest> pending_;
    bool stopping_ = false;
    uint64_t finished_ = 0;
    uint64_t nextSequence_ = 0;
    std::thread worker_;
    std::atomic<int> workerThreadId_{0};
};

}  // namespace tessary
