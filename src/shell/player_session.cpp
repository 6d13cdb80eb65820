#include "shell/player_session.h"

#include <SDL/SDL.h>

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <fstream>

#include "actors/actor_input.h"
#include "actors/actor_model.h"
#include "actors/actor_operations.h"
#include "render/sprite_engine.h"
#include "script/api/data_file_opener.h"
#include "script/api/script_game_system.h"
#include "shell/event_wait.h"
#include "shell/game_runtime.h"
#include "shell/game_switch.h"
#include "shell/input_replay.h"
#include "shell/program_path.h"
#include "shell/runtime_game_host.h"
#include "shell/screen_capture.h"
#include "sound/mixer_sound_system.h"

namespace tessary {

namespace {

constexpr int kExitNoVideoMode = 3;
// A game that was asked for and does not load ends the player with this status (after one line on
// standard error), so that whatever started it can tell a failed start from a game that ended.
constexpr int kExitGameNotLoaded = 1;

// Writes one hash line per drawn frame when asked to.
class FrameHashLog {
public:
    explicit FrameHashLog(const std::string &path) {
        if (!path.empty()) out_.open(path);
    }
    void frameDrawn(uint32_t frame) {
        if (!out_.is_open()) return;
        char line[64];
        std::snprintf(line, sizeof line, "%u %016llx\n", frame,
                      static_cast<unsigned long long>(hashVisiblePixels(SDL_GetVideoSurface())));
        out_ << line;
    }

private:
    std::ofstream out_;
};

}  // namespace

PlayerSession::PlayerSession(const PlayerOptions &options) : options_(options) {}

PlayerSession::~PlayerSession() { shutdown(); }

bool PlayerSession::openWindow() {
    // The dummy driver's default depth has no blitters, so headless runs ask for 32 bits.
    int depth = options_.headless ? 32 : 0;
    const GameSettings settings;
    SDL_Surface *screen = SDL_SetVideoMode(settings.width, settings.height, depth, SDL_RESIZABLE);
    if (!screen) return false;
    SDL_ClearError();
    engine_ = std::make_unique<SpriteEngine>(screen);
    videoDepth_ = depth;
    return true;
}

bool PlayerSession::reportLoadFailure(const LoadResult &result) {
    std::fprintf(stderr, "cannot load the game: %s\n", result.reason().c_str());
    return false;
}

bool PlayerSession::loadGame(const char *programPath) {
    RtString name, directory;
    splitProgramPath(RtString(programPath), name, directory, runtime_->gameDirectory);
    char start[PATH_MAX];
    RtString startDirectory(getcwd(start, sizeof start) ? start : "");
    runtime_->programDirectory = anchorProgramDirectory(directory, startDirectory);

    host_ = std::make_unique<RuntimeGameHost>(*runtime_);
    runtime_->eventRoutes().loadGameRequest = [this](const SDL_Event &) { return switchGame(*runtime_, *host_); };
    if (!options_.dataPath.empty()) {
        LoadResult loaded = loadContainerFile(options_.dataPath.c_str(), *host_);
        if (!loaded) return reportLoadFailure(loaded);
    } else if (LoadResult loaded = loadEmbeddedGame(name, *host_); !loaded && runtime_->embedded()) {
        // Only a container whose game does not load ends the player; a program file without
        // appended data runs the empty game, as without any file.
        return reportLoadFailure(loaded);
    }

    if (!runtime_->embedded()) {
        SDL_WM_SetCaption("Tessary", nullptr);
        SDL_EnableKeyRepeat(500, 30);
        if (options_.gameFile) {
            // A game path may use either separator; its directory becomes the working directory.
            RtString path(options_.gameFile->c_str());
            int32_t cut = std::max(path.findLast('\\'), path.findLast('/'));
            if (cut != RtString::npos) {
                RtString folder = cut == 0 ? RtString("/") : path.substring(0, cut);
                if (chdir(folder.c_str()) != 0)
                    return reportLoadFailure(LoadResult::failure("Couldn't enter the folder " + folder.str()));
            }
            runtime_->setMousePosition(runtime_->settings().width / 2, runtime_->settings().height / 2);
            RtString fileName = cut == RtString::npos ? path : path.substring(cut + 1);
            LoadResult loaded = runtime_->loadGameFile(fileName);
            if (!loaded) return reportLoadFailure(loaded);
        }
    }
    return true;
}

void PlayerSession::runEventLoop(InputReplay &replay) {
    FrameHashLog hashes(options_.frameHashPath);
    eventWaitHooks().beforeFrame = [&] { return replay.queueFor(runtime_->frameCounter() + 1); };
    eventWaitHooks().runDueTimers = [&] { runtime_->runDueTimers(); };
    frameSignal().enabled.store(1);

    MotionFilter motion;
    SDL_Event event;
    while (waitForEvent(event)) {
        if (motion.isRepeat(event)) continue;
        uint32_t framesBefore = runtime_->frameCounter();
        if (!runtime_->handleEvent(event)) break;
        if (runtime_->frameCounter() != framesBefore) {
            hashes.frameDrawn(runtime_->frameCounter());
            if (options_.frameLimit >= 0 && long(runtime_->frameCounter()) >= options_.frameLimit) break;
        }
    }
    eventWaitHooks().beforeFrame = nullptr;
    eventWaitHooks().runDueTimers = nullptr;
    if (!options_.screenshotPath.empty()) {
        if (writeScreenshot(SDL_GetVideoSurface(), options_.screenshotPath))
            std::fprintf(stderr, "screenshot written to %s\n", options_.screenshotPath.c_str());
        else
            std::fprintf(stderr, "cannot write screenshot %s\n", options_.screenshotPath.c_str());
    }
}

int PlayerSession::run(const char *programPath, InputReplay &replay) {
    // The window and its engine come first: the runtime's world root is a node of the engine's tree.
    if (!openWindow()) {
        shutdown();
        return kExitNoVideoMode;
    }
    RuntimeSystems systems;
    auto actors = std::make_unique<ActorModel>();
    ActorModel *model = actors.get();
    auto scripts = std::make_unique<ScriptGameSystem>(openScriptDataFile);
    // The actor model takes part in the variable exchange and carries out the scripts' actions.
    scripts->setVariableExchange(model);
    scripts->setActorOperations(model);
    scripts->setActorQueries(model);
    systems.actors = std::move(actors);
    if (scripts->ready()) systems.scripts = std::move(scripts);
    systems.sounds = std::make_unique<MixerSoundSystem>();
    runtime_ = std::make_unique<GameRuntime>(std::move(systems));
    publishGameRuntime(runtime_.get());
    // Keys and the mouse reach the actors once the runtime has remapped the keys.
    runtime_->eventRoutes().input = [model](const SDL_Event &event) { model->input().handle(event); };
    // Every later mode change (the game's resolution) keeps the depth; frames draw through the engine.
    runtime_->setVideoDepth(videoDepth_);
    if (!loadGame(programPath)) {
        shutdown();
        return kExitGameNotLoaded;
    }
    runEventLoop(replay);
    shutdown();
    return 0;
}

// The runtime goes first: its actors hold nodes of the engine's tree.
void PlayerSession::shutdown() {
    frameSignal().enabled.store(0);
    if (runtime_ && runtime_->gameMode()) runtime_->setGameMode(false, true);
    publishGameRuntime(nullptr);
    runtime_.reset();
    host_.reset();
    engine_.reset();
}

}  // namespace tessary
