#include "sound/music_player.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "data/data_file.h"

namespace tessary {

namespace {

// How far below the player a low-priority load runs, in nice steps.
constexpr int kLowPriorityStep = 10;
constexpr int kLowestNice = 19;

// Linux gives each thread its own nice value; lowering it never needs privileges, raising it back
// may be refused, in which case the worker simply stays lower.
void setWorkerNice(int nice) { setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), nice); }

}  // namespace

MusicPlayer::~MusicPlayer() {
    stopWorker();
    free();
}

bool MusicPlayer::replaceMusic(const MusicRequest &request) {
    std::lock_guard lock(musicLock_);
    // A background request taken just before a newer one on the main thread got here first.
    if (request.sequence < newestStarted_) return false;
    newestStarted_ = request.sequence;
    freeLocked();
    SDL_RWops *source = openDataFile(request.path, "rb");
    if (!source) return false;
    // The stream stays ours: SDL_mixer's own freeing of sources differs between its back ends.
    Mix_Music *music = Mix_LoadMUSType_RW(source, MUS_NONE, 0);
    if (!music) {
        SDL_RWclose(source);
        return false;
    }
    music_ = music;
    source_ = source;
    Mix_PlayMusic(music_, request.loops - 1);
    Mix_VolumeMusic(request.volume);
    return true;
}

void MusicPlayer::freeLocked() {
    if (music_) Mix_FreeMusic(music_);
    if (source_) SDL_RWclose(source_);
    music_ = nullptr;
    source_ = nullptr;
}

bool MusicPlayer::playNow(MusicRequest request) {
    {
        std::lock_guard lock(queueLock_);
        pending_.reset();
        request.sequence = ++nextSequence_;
    }
    return replaceMusic(request);
}

void MusicPlayer::playLater(MusicRequest request) {
    std::lock_guard lock(queueLock_);
    request.sequence = ++nextSequence_;
    pending_ = std::move(request);
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
}

void MusicPlayer::workerLoop() {
    workerThreadId_ = int(syscall(SYS_gettid));
    // The worker starts at the player's own priority.
    const int normal = getpriority(PRIO_PROCESS, id_t(workerThreadId_.load()));
    int nice = normal;
    std::unique_lock lock(queueLock_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || pending_; });
        if (stopping_) return;
        MusicRequest request = std::move(*pending_);
        pending_.reset();
        lock.unlock();
        int wanted = request.priority == 2 ? std::min(normal + kLowPriorityStep, kLowestNice) : normal;
        if (wanted != nice) {
            setWorkerNice(wanted);
            nice = wanted;
        }
        replaceMusic(request);
        lock.lock();
        ++finished_;
    }
}

void MusicPlayer::stopWorker() {
    {
        std::lock_guard lock(queueLock_);
        pending_.reset();
        stopping_ = true;
        wake_.notify_one();
    }
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(queueLock_);
    stopping_ = false;
}

void MusicPlayer::free() {
    std::lock_guard lock(musicLock_);
    freeLocked();
}

// The mixer halts under its own lock; not waiting for a background load keeps the game running.
void MusicPlayer::halt() { Mix_HaltMusic(); }

bool MusicPlayer::loaded() {
    std::lock_guard lock(musicLock_);
    return music_ != nullptr;
}

uint64_t MusicPlayer::backgroundLoads() {
    std::lock_guard lock(queueLock_);
    return finished_;
}

}  // namespace tessary
